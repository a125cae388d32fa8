#include "app/Staging.h"

#include "combat/MenuAnvil.h"
#include "flow/Game.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedTouches.h"
#include "ui/MenuGame.h"

namespace isle {

void Staging::Start() {
    Game* game = QVBehaviour::GAME.get();
    if (!game) {
        log::Error("Staging: there is no game to stage");
        return;
    }
    game->onStateChange().Add(this, [this](States s) { OnState(s); });
    OnState(game->state());
}

void Staging::OnState(States s) {
    if (s == States::Playing) {
        Invoke([this] { Stage(); }, delay);
    } else if (fingerDown_) {
        // The round is over: lift the finger, so the next round's press is a new touch.
        finger_->Release(0);
        fingerDown_ = false;
    }
}

void Staging::Stage() {
    Game* game = QVBehaviour::GAME.get();
    if (!game || game->state() != States::Playing) return;  // the round ended first
    if (moment == StagedMoment::Anvil) {
        MenuGame* round = game->menuGame.get();
        if (MenuAnvil* menu = round ? round->menuAnvil.get() : nullptr)
            menu->Display();
        else
            log::Warn("Staging: this round has no anvil menu to open");
        return;
    }
    // A thumb on the right half, pulled as far as the aiming window test
    // pulls it: the aim points back toward the camera, over ground the figure
    // does not hide. It stays down, so the arrow stays drawn.
    Input& input = Input::Of(world());
    if (!finger_) finger_ = &input.EmplaceSource<ScriptedTouches>();
    const glm::vec2 size = input.screenSize();
    const glm::vec2 start{size.x * 0.75f, size.y * 0.25f};
    finger_->Press(0, start);
    fingerDown_ = true;
    Invoke([this, start, size] { finger_->Move(0, start - glm::vec2(0, size.y * 0.17f)); }, 0.1f);
}

}  // namespace isle
