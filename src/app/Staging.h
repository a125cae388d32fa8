#pragma once
// Stages a moment of a round for a picture (scripts/make-screenshots), so that
// the README can show what only a person's hands would reach otherwise: a
// second into each round, a finger held on the right half and pulled down
// (the aim arrow on the ground), or the anvil's menu open, as walking into an
// anvil opens it. It goes through the game's own input and menus.

#include "app/CommandLine.h"
#include "flow/States.h"
#include "platform/core/Component.h"

namespace isle {

class ScriptedTouches;

class Staging : public Component {
    ISLE_COMPONENT(Staging)
    StagedMoment moment = StagedMoment::Aim;
    float delay = 1.0f;  // seconds of play before the moment is staged

    void Start() override;

private:
    void OnState(States s);
    void Stage();

    ScriptedTouches* finger_ = nullptr;  // made at the first aim
    bool fingerDown_ = false;
};

}  // namespace isle
