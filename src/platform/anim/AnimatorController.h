#pragma once
// Animator controllers: the data that drives an Animator. A controller is
// written as an AnimatorControllerDef (in code, or read from a content record
// with the field names below) and compiled once into an immutable
// AnimatorController that every animator of that kind shares.
//
// Content record (JSON), for example:
//   { "name": "Crate", "defaultState": "Idle",
//     "parameters": [ {"name": "Open", "kind": "Trigger"} ],
//     "states": [ {"name": "Idle", "clip": "Figure.Idle"},
//                 {"name": "Open", "clip": "Figure.Build", "loop": false,
//                  "events": [ {"time": 0.5, "function": "Pop"} ]} ],
//     "transitions": [ {"to": "Open", "conditions": [ {"parameter": "Open"} ]} ] }
// A transition without "from" is an any-state transition.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/core/Fields.h"

namespace isle {

enum class AnimParameterKind : int32_t { Bool, Trigger, Float };
// If: a bool is true or a trigger is set. IfNot: a bool is false.
// Greater / Less: a float compared with the threshold.
enum class AnimConditionMode : int32_t { If, IfNot, Greater, Less };

template <>
struct EnumNames<AnimParameterKind> {
    static constexpr const char* kNames[] = {"Bool", "Trigger", "Float"};
};
template <>
struct EnumNames<AnimConditionMode> {
    static constexpr const char* kNames[] = {"If", "IfNot", "Greater", "Less"};
};

struct AnimParameterDef {
    std::string name;
    AnimParameterKind kind = AnimParameterKind::Bool;
    float defaultValue = 0;  // bools: non-zero is true; triggers start unset
    void VisitFields(FieldVisitor& v) {
        v("name", name);
        v("kind", kind);
        v("default", defaultValue);
    }
};

struct AnimConditionDef {
    std::string parameter;
    AnimConditionMode mode = AnimConditionMode::If;
    float threshold = 0;
    void VisitFields(FieldVisitor& v) {
        v("parameter", parameter);
        v("mode", mode);
        v("threshold", threshold);
    }
};

struct AnimStateDef {
    std::string name;
    std::string clip;       // a clip name; empty or unknown: the rest pose
    bool loop = true;       // false: one-shot, leaves by exit time when it ends
    float length = 0;       // seconds per cycle; 0: the clip's own length
    float speed = 1;
    std::string exitTo;     // where a one-shot goes when it ends; empty: the default state
    float exitFade = 0.15f; // cross-fade of that exit, seconds
    std::vector<AnimationEventDef> events;  // on top of the clip's own
    void VisitFields(FieldVisitor& v) {
        v("name", name);
        v("clip", clip);
        v("loop", loop);
        v("length", length);
        v("speed", speed);
        v("exitTo", exitTo);
        v("exitFade", exitFade);
        v("events", events);
    }
};

struct AnimTransitionDef {
    std::string from;  // empty: from any state
    std::string to;
    std::vector<AnimConditionDef> conditions;  // all must hold; none: always (with exitTime)
    float exitTime = -1;  // >= 0: only once the state's normalised time has reached it
    float fade = 0.15f;   // cross-fade, seconds
    bool toSelf = false;  // an any-state transition may restart the state it leads to
    void VisitFields(FieldVisitor& v) {
        v("from", from);
        v("to", to);
        v("conditions", conditions);
        v("exitTime", exitTime);
        v("fade", fade);
        v("toSelf", toSelf);
    }
};

struct AnimatorControllerDef {
    std::string name;
    std::string defaultState;  // empty: the first state
    std::vector<AnimParameterDef> parameters;
    std::vector<AnimStateDef> states;
    std::vector<AnimTransitionDef> transitions;
    void VisitFields(FieldVisitor& v) {
        v("name", name);
        v("defaultState", defaultState);
        v("parameters", parameters);
        v("states", states);
        v("transitions", transitions);
    }
};

class AnimatorController {
public:
    struct Parameter {
        std::string name;
        AnimParameterKind kind;
        float defaultValue;
    };
    struct State {
        std::string name;
        ClipPtr clip;  // null: the rest pose
        bool loop;
        float length;  // seconds per cycle at speed 1, > 0
        float speed;
        int exitTo;
        float exitFade;
        std::vector<AnimationEventDef> events;  // the clip's and the state's, by time
    };
    struct Condition {
        int parameter;
        AnimConditionMode mode;
        float threshold;
    };
    struct Transition {
        int from;  // -1: any state
        int to;
        std::vector<Condition> conditions;
        float exitTime;
        float fade;
        bool toSelf;
    };
    using ClipLookup = std::function<ClipPtr(std::string_view)>;

    // Compiles a definition. Every fault (unknown clip, state or parameter, a
    // condition that does not fit its parameter) is one log line naming the
    // controller and the item; the item is dropped or falls back to the rest
    // pose. A definition without states gives a controller with one
    // rest-pose state, so an animator never runs without a state.
    static std::shared_ptr<const AnimatorController> Build(const AnimatorControllerDef& def, const ClipLookup& clips);

    const std::string& name() const { return name_; }
    const std::vector<Parameter>& parameters() const { return parameters_; }
    const std::vector<State>& states() const { return states_; }
    const std::vector<Transition>& transitions() const { return transitions_; }
    int defaultState() const { return defaultState_; }
    int FindParameter(std::string_view name) const;  // -1 when absent
    int FindState(std::string_view name) const;      // -1 when absent

private:
    std::string name_;
    std::vector<Parameter> parameters_;
    std::vector<State> states_;
    std::vector<Transition> transitions_;
    int defaultState_ = 0;
};

using ControllerPtr = std::shared_ptr<const AnimatorController>;

// The controllers our templates name by kind: "Figure", "Bear" and "Bird",
// with the parameters the game sets on them.
std::vector<AnimatorControllerDef> BuiltinControllerDefs();

}  // namespace isle
