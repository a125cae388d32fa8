#pragma once
// Implemented by a component that wants animation events by name (a footstep
// sound, a hit frame). The animator offers each event to the components on
// its own object that implement this, in component order.

#include <string_view>

namespace isle {

class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    // True when `function` meant something to this component.
    virtual bool OnAnimationEvent(std::string_view function) = 0;
};

}  // namespace isle
