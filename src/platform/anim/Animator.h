#pragma once
// Animator: plays an animator controller on a blocky figure. It holds the
// controller's parameters (bools, triggers, floats), runs its state machine
// and writes the blended pose onto the named child parts ("Body", "ArmL",
// ...; see Pose.h). Parts the figure lacks are skipped.
//
// When it runs: the world's AnimationSystem advances every enabled animator
// once a frame, after Update and routines (WorldSystem::AfterUpdate), by the
// frame's game delta; so parameters set in Update take effect in the same
// frame, and LateUpdate code sees the frame's final pose.
//
// Each step: time advances, events crossed by it fire, then the first
// transition whose conditions hold is taken (any-state transitions first,
// then the current state's, in definition order), else a one-shot that has
// reached its end leaves for its exit state. A trigger stays set until a
// transition that tests it is taken. A cross-fade blends from the pose the
// figure had when the transition began, so an interrupted fade never pops;
// only the current state's clip advances and fires events.
//
// Events: a handler registered by name, else the components on this object
// that implement AnimationEventReceiver. Every crossing of an event's time
// fires it once, also when one long frame skips past several crossings.
//
// Enabling the animator (again) starts its default state afresh; parameters
// keep their values. Unknown parameter names give one log line per
// controller and name, then are ignored.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/anim/Pose.h"
#include "platform/core/Component.h"

namespace isle {

class AnimationSystem;

class Animator final : public Component {
    ISLE_COMPONENT(Animator)

    // Authored: the controller's kind ("Figure", "Bear", "Bird"), looked up
    // in the world's AnimationSystem when the animator wakes, and again
    // whenever it has been changed since.
    std::string controllerName;
    float speed = 1;

    void VisitFields(FieldVisitor& v) override {
        v("controller", controllerName);
        v("speed", speed);
    }

    // Replaces the controller (parameters back to their defaults, default state).
    void SetController(ControllerPtr controller);
    const AnimatorController* controller() const { return controller_.get(); }

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;

    // Calls `handler` for events named `function`. With an owner, the handler
    // goes silent once the owner is destroyed.
    void AddEventHandler(std::string function, std::function<void()> handler, Component* owner = nullptr);

    // The state playing (or being faded into); empty without a controller.
    std::string_view currentStateName() const;
    // Cycles played of the current state: 0 at entry, 1 at the end of the first cycle.
    float normalizedTime() const { return time_; }
    bool IsInTransition() const { return fadeDuration_ > 0 && fadeElapsed_ < fadeDuration_; }
    // The current state's share of the pose, 0..1 (1 outside cross-fades).
    float currentWeight() const;
    // Jumps to a state at once, without a fade; unknown names are logged.
    void Play(std::string_view state);

    // One evaluation step of `dt` game seconds. The AnimationSystem calls it;
    // code that drives an animator by hand may too.
    void Advance(float dt);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Handler {
        std::string function;
        std::function<void()> fn;
        Ref<Component> owner;
        bool owned;
    };
    struct Bound {
        Ref<GameObject> object;
        glm::vec3 restPosition{0};
        glm::quat restRotation{1, 0, 0, 0};
    };

    void Resolve();
    int Parameter(std::string_view name, AnimParameterKind kind, const char* use) const;
    void Enter(int state, float fade);
    bool Holds(const AnimatorController::Transition& t) const;
    void Consume(const AnimatorController::Transition& t);
    void FireEvents(float from, float to, bool inclusiveStart);
    void Fire(const std::string& function);
    void Bind();
    void Apply(const Pose& pose);

    ControllerPtr controller_;
    std::string resolvedName_;  // the controllerName last looked up
    std::vector<float> values_;  // per parameter: bool and trigger as 0/1
    int state_ = -1;
    float time_ = 0;
    bool freshEntry_ = true;  // an event at the very start of the state still fires
    Pose from_;               // the pose a cross-fade starts from
    Pose last_;               // the pose written last
    float fadeDuration_ = 0;
    float fadeElapsed_ = 0;
    std::vector<Handler> handlers_;
    std::vector<Bound> parts_;  // by AnimPart; empty until bound
    uint32_t written_ = 0;      // parts that carry an offset now
};

}  // namespace isle
