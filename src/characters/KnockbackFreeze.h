#pragma once
// Steering frozen while a knockback plays out, so the push is not cancelled
// by the next velocity write. Each push is protected for its whole duration,
// also when a second one lands before the first has run out.

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Time.h"

namespace isle {

// Sets `frozen` now and clears it `duration` seconds of game time after the
// latest push; the callback is `owner`'s, so it goes with it.
inline void FreezeForKnockback(Component& owner, bool& frozen, double& frozenUntil, float duration) {
    frozen = true;
    frozenUntil = std::max(frozenUntil, owner.time().time + duration);
    owner.Invoke(
        [&owner, &frozen, &frozenUntil] {
            if (owner.time().time + 1e-6 >= frozenUntil) frozen = false;
        },
        duration);
}

}  // namespace isle
