#pragma once
// Plays a footstep chosen by the ground under the figure, when the walk
// animation's events call it.

#include <string_view>

#include "foundation/QVBehaviour.h"
#include "platform/anim/AnimationEventReceiver.h"

namespace isle {

class SoundAnimation : public QVBehaviour, public AnimationEventReceiver {
    ISLE_COMPONENT(SoundAnimation)
    void Footstep();
    bool OnAnimationEvent(std::string_view function) override;
};

}  // namespace isle
