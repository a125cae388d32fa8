#include "bots/Bot.h"

#include <algorithm>

#include "characters/Character.h"
#include "characters/KnockbackFreeze.h"
#include "characters/ShootController.h"
#include "flow/Game.h"
#include "flow/GamePersistentData.h"
#include "flow/Map.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/UiText.h"

namespace isle {

void Bot::Awake() {
    QVBehaviour::Awake();
    GamePersistentData* data = GamePersistentData::Instance.get();
    if (!data || data->characterTemplates.empty()) {
        log::Error("Bot: no character templates to give the bot a figure");
        return;
    }
    int index = world().random().Range(0, int(data->characterTemplates.size()));
    GameObject* tpl = data->characterTemplates[size_t(index)].get();
    GameObject* figure = tpl ? world().Instantiate(*tpl, &gameObject()) : nullptr;
    Character* chara = figure ? figure->GetComponent<Character>() : nullptr;
    if (!chara) {
        log::Error("Bot: character template " + std::to_string(index) + " has no Character");
        return;
    }
    _character = chara;
    chara->ChangeColor(botColor);
    chara->OnDie.Add(this, [this] { world().Destroy(&gameObject()); });
    if (auto* aim = figure->GetComponent<ShootController>()) world().Destroy(aim);
    chara->OnKnockback.Add(this, [this](float duration) { FreezeForKnockback(*this, _freeze, _freezeUntil, duration); });
    chara->meleeRate += 0.75f;
    if (chara->tName) chara->tName->gameObject().SetActive(true);
    _rb = chara->rb;
}

void Bot::OnDestroy() {
    QVBehaviour::OnDestroy();
    if (Map* map = GAME ? GAME->map() : nullptr)
        std::erase_if(map->Bots(), [this](const Ref<Bot>& b) { return !b || b.get() == this; });
}

void Bot::SetBehaviour(std::unique_ptr<BotBehaviour> behaviour) {
    _behaviour = std::move(behaviour);
    if (_behaviour) _behaviour->bot = this;
}

void Bot::UpdateBrain() {
    if (_behaviour) _behaviour->Update();
}

}  // namespace isle
