#pragma once
// Plays the menus for a person by pressing the menus' own buttons, so that an
// unattended run goes through exactly the code a player's taps would: Play
// about a second after Home is shown, Next or Retry about two seconds after a
// round ends.

#include "flow/States.h"
#include "platform/core/Component.h"

namespace isle {

class AutoPlay : public Component {
    ISLE_COMPONENT(AutoPlay)
    float playDelay = 1.0f;
    float continueDelay = 2.0f;

    void Start() override;

private:
    void OnState(States s);
    void PressFor(States expected);
};

}  // namespace isle
