#include "bots/Bot.h"

namespace isle {

void Bot::SetBehaviour(std::unique_ptr<BotBehaviour> behaviour) {
    _behaviour = std::move(behaviour);
    if (_behaviour) _behaviour->bot = this;
}

void Bot::UpdateBrain() {
    if (_behaviour) _behaviour->Update();
}

}  // namespace isle
