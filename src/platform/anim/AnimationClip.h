#pragma once
// A procedural clip: a pose as a function of normalised time (0 at the start,
// 1 at the end of one cycle), a natural length in seconds, and the events it
// carries at normalised times. Clips are immutable once made and shared by
// every controller that names them.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/Pose.h"
#include "platform/core/Fields.h"

namespace isle {

// An event at a normalised time of a cycle (0 to 1) that calls the handler
// or receiver named `function` on the animator's object (see Animator.h).
struct AnimationEventDef {
    float time = 0;
    std::string function;
    void VisitFields(FieldVisitor& v) {
        v("time", time);
        v("function", function);
    }
};

struct AnimationClip {
    std::string name;
    float length = 1;  // seconds per cycle at speed 1
    // Adds this clip's offsets at normalised time t (0..1) to `pose`.
    std::function<void(float t, Pose& pose)> sample;
    std::vector<AnimationEventDef> events;
};

using ClipPtr = std::shared_ptr<const AnimationClip>;

// The built-in clips of our figures, bears and birds, named "Figure.Walk",
// "Bear.Angry", "Bird.Fly" and so on (see BuiltinClips.cpp for the list).
std::vector<ClipPtr> BuiltinClips();

}  // namespace isle
