/*
 * Runs a compiled controller on one figure: parameters go in by name, and local positions and
 * rotations come out on the child parts. Advance is the hub: it resolves the controller, binds the
 * parts, moves time, fires events, picks a transition, then samples, blends and applies the pose.
 * State changes go through Enter, which takes last_ as the start of the fade, so last_ has to be
 * stored after the blend. The entries of values_ and state_ are indices into the current
 * controller, so SetController resets both when it swaps one in.
 */
#include "platform/anim/Animator.h"

#include <cmath>

#include "platform/anim/AnimationEventReceiver.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace isle {

namespace {
const char* KindName(AnimParameterKind k) {
    switch (k) {
        case AnimParameterKind::Bool: return "bool";
        case AnimParameterKind::Trigger: return "trigger";
        case AnimParameterKind::Float: return "float";
    }
    return "?";
}
}  // namespace

void Animator::Awake() { Resolve(); }

// Code often names the kind right after AddComponent, when Awake has already
// run; so the name is looked up whenever it has changed since the last try.
void Animator::Resolve() {
    if (controllerName == resolvedName_) return;
    // Recorded before the lookup, so an unknown name costs one search and one log line until the
    // name changes.
    resolvedName_ = controllerName;
    // An empty name leaves the controller already in place playing.
    if (controllerName.empty()) return;
    ControllerPtr c = AnimationSystem::Of(world()).FindController(controllerName);
    if (!c) {
        log::Warn("Animator on '" + gameObject().name() + "': unknown controller '" + controllerName +
                  "' (the animator stays still)");
        return;
    }
    SetController(std::move(c));
}

void Animator::OnEnable() {
    AnimationSystem::Of(world()).Register(*this);
    // Fade 0 starts the default state at full weight, without blending from the pose held before
    // disabling.
    if (controller_) Enter(controller_->defaultState(), 0);
}

void Animator::OnDisable() {
    if (auto* system = world().FindSystem<AnimationSystem>()) system->Unregister(*this);
}

void Animator::SetController(ControllerPtr controller) {
    controller_ = std::move(controller);
    // Both names follow the controller, so a name still waiting for its lookup cannot replace a
    // controller set directly at the next Resolve.
    if (controller_) resolvedName_ = controllerName = controller_->name();
    values_.clear();
    // The old index means nothing in another controller's state list; with a null controller it
    // stays -1.
    state_ = -1;
    if (!controller_) return;
    // values_ runs parallel to parameters(). Triggers start at 0 whatever their default says, and
    // a bool default of 5 is stored as 1.
    for (auto& p : controller_->parameters())
        values_.push_back(p.kind == AnimParameterKind::Trigger ? 0.0f
                          : p.kind == AnimParameterKind::Bool  ? (p.defaultValue != 0 ? 1.0f : 0.0f)
                                                               : p.defaultValue);
    Enter(controller_->defaultState(), 0);
}

// --- parameters ------------------------------------------------------------------

int Animator::Parameter(std::string_view name, AnimParameterKind kind, const char* use) const {
    const_cast<Animator*>(this)->Resolve();  // a lazy lookup, invisible to callers
    int index = controller_ ? controller_->FindParameter(name) : -1;
    const char* problem = nullptr;
    if (index < 0)
        problem = "no such parameter";
    else if (controller_->parameters()[size_t(index)].kind != kind)
        problem = KindName(controller_->parameters()[size_t(index)].kind);
    if (!problem) return index;
    // Named only for the log line: figures set parameters every frame.
    const std::string kindOf = controller_ ? controller_->name() : std::string("(none)");
    // The key holds neither the object nor the call, so figures sharing a controller share one
    // line per name, such as "param:Figure/Jump".
    std::string key = "param:" + kindOf + "/" + std::string(name);
    if (AnimationSystem::Of(world()).FirstTime(key)) {
        std::string what = index < 0 ? std::string(problem) : std::string("it is a ") + problem + ", not a " + KindName(kind);
        log::Warn("Animator on '" + gameObject().name() + "' (controller '" + kindOf + "'): " + use + " '" +
                  std::string(name) + "': " + what + " (ignored)");
    }
    // With -1 the setters do nothing and the getters return false or 0.
    return -1;
}

void Animator::SetBool(std::string_view name, bool value) {
    int i = Parameter(name, AnimParameterKind::Bool, "SetBool");
    if (i >= 0) values_[size_t(i)] = value ? 1.0f : 0.0f;
}

bool Animator::GetBool(std::string_view name) const {
    int i = Parameter(name, AnimParameterKind::Bool, "GetBool");
    return i >= 0 && values_[size_t(i)] != 0;
}

// The trigger is a latch: it stays at 1 over any number of steps until Consume, ResetTrigger or a
// new controller clears it.
void Animator::SetTrigger(std::string_view name) {
    int i = Parameter(name, AnimParameterKind::Trigger, "SetTrigger");
    if (i >= 0) values_[size_t(i)] = 1;
}

void Animator::ResetTrigger(std::string_view name) {
    int i = Parameter(name, AnimParameterKind::Trigger, "ResetTrigger");
    if (i >= 0) values_[size_t(i)] = 0;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    int i = Parameter(name, AnimParameterKind::Trigger, "IsTriggerSet");
    return i >= 0 && values_[size_t(i)] != 0;
}

void Animator::SetFloat(std::string_view name, float value) {
    int i = Parameter(name, AnimParameterKind::Float, "SetFloat");
    if (i >= 0) values_[size_t(i)] = value;
}

float Animator::GetFloat(std::string_view name) const {
    int i = Parameter(name, AnimParameterKind::Float, "GetFloat");
    return i >= 0 ? values_[size_t(i)] : 0.0f;
}

// --- state machine -----------------------------------------------------------------

std::string_view Animator::currentStateName() const {
    if (!controller_ || state_ < 0) return {};
    return controller_->states()[size_t(state_)].name;
}

// The early return also keeps a zero fade out of the division. A fade of 0.2 s with 0.05 s elapsed
// gives 0.25.
float Animator::currentWeight() const {
    if (fadeDuration_ <= 0) return 1;
    return std::min(1.0f, fadeElapsed_ / fadeDuration_);
}

void Animator::Play(std::string_view state) {
    int index = controller_ ? controller_->FindState(state) : -1;
    if (index < 0) {
        log::Warn("Animator on '" + gameObject().name() + "': Play of unknown state '" + std::string(state) + "' (ignored)");
        return;
    }
    Enter(index, 0);
}

// Expects a valid index into the current controller's states. Entering the state already playing
// restarts it, and parameters are left alone.
void Animator::Enter(int state, float fade) {
    // last_ is the blended result, so a fade cut off halfway continues from the mix on screen and
    // not from either clip.
    from_ = last_;
    fadeDuration_ = fade;
    fadeElapsed_ = 0;
    state_ = state;
    time_ = 0;
    freshEntry_ = true;
}

bool Animator::Holds(const AnimatorController::Transition& t) const {
    // time_ keeps counting over cycles, so an exit time of 2 waits for two full cycles of a loop.
    // A negative exit time sets no limit.
    if (t.exitTime >= 0 && time_ < t.exitTime) return false;
    for (auto& c : t.conditions) {
        float v = values_[size_t(c.parameter)];
        switch (c.mode) {
            case AnimConditionMode::If:
                if (v == 0) return false;
                break;
            case AnimConditionMode::IfNot:
                if (v != 0) return false;
                break;
            case AnimConditionMode::Greater:
                // Strict and negated: a value equal to the threshold fails, and so does NaN.
                if (!(v > c.threshold)) return false;
                break;
            case AnimConditionMode::Less:
                if (!(v < c.threshold)) return false;
                break;
        }
    }
    return true;
}

// Clears just the triggers this transition tested; other triggers stay set and can be taken on a
// later step.
void Animator::Consume(const AnimatorController::Transition& t) {
    for (auto& c : t.conditions)
        if (controller_->parameters()[size_t(c.parameter)].kind == AnimParameterKind::Trigger)
            values_[size_t(c.parameter)] = 0;
}

void Animator::Advance(float dt) {
    Resolve();
    // The negated test turns away NaN as well as negative steps. A step of 0 still checks
    // transitions and writes the pose.
    if (!controller_ || !(dt >= 0)) return;
    if (state_ < 0) Enter(controller_->defaultState(), 0);
    // Binding waits for the first step and records the rest pose from the transforms as they are
    // then, before Apply has moved them. The list is non-empty afterwards even if no part was
    // found, so the search is not repeated.
    if (parts_.empty()) Bind();
    ControllerPtr keep = controller_;  // an event handler may replace it

    const AnimatorController::State* s = &controller_->states()[size_t(state_)];
    // Converts seconds into cycles: 0.1 s at speed 1 in a state 0.4 s long is 0.25. Build
    // guarantees a length above 0, and a negative speed holds time still instead of running
    // backwards.
    float step = dt * std::max(0.0f, speed * s->speed) / s->length;
    // While time stands still freshEntry_ is kept, so an event at time 0 waits for the first real
    // movement.
    if (step > 0) {
        float from = time_;
        time_ += step;
        FireEvents(from, time_, freshEntry_);
        freshEntry_ = false;
        // After a swap, s would describe the old controller while state_ indexes the new one; a
        // disabled animator should write no further pose.
        if (controller_ != keep || !isActiveAndEnabled()) return;
    }
    // Fades run in plain seconds, unscaled by speed. Counting before the transition check means a
    // fade begun in this step starts at weight 0.
    if (fadeDuration_ > 0) fadeElapsed_ += dt;

    // Transitions: any-state first, then the current state's own.
    const AnimatorController::Transition* taken = nullptr;
    for (int pass = 0; pass < 2 && !taken; ++pass)
        for (auto& t : controller_->transitions()) {
            // An any-state transition into the playing state needs toSelf; otherwise a bool that
            // stays true would restart that state on every step.
            bool applies = pass == 0 ? t.from < 0 && (t.to != state_ || t.toSelf) : t.from == state_;
            if (applies && Holds(t)) {
                taken = &t;
                break;
            }
        }
    if (taken) {
        Consume(*taken);
        Enter(taken->to, taken->fade);
    } else if (!s->loop && time_ >= 1) {
        Enter(s->exitTo, s->exitFade);
    }

    // Read again because the state may just have changed; the new one is sampled at time 0 in this
    // same step.
    s = &controller_->states()[size_t(state_)];
    Pose target;
    if (s->clip && s->clip->sample) {
        // A loop at 2.25 samples 0.25; a one-shot holds its last pose at 1.
        float t = s->loop ? time_ - std::floor(time_) : std::min(time_, 1.0f);
        s->clip->sample(t, target);
    }
    Pose out = Pose::Blend(from_, target, currentWeight());
    Apply(out);
    // Enter reads this as the start of the next fade, so it must be the blended pose and not the
    // bare target.
    last_ = out;
}

// Covers times after from up to and including to, so an event on the border of two steps fires
// once; inclusiveStart adds from itself on entry. For a loop going from 0.9 to 2.3 with events at
// 0.25 and 0.75, those at 1.25, 1.75 and 2.25 fire.
void Animator::FireEvents(float from, float to, bool inclusiveStart) {
    const auto& state = controller_->states()[size_t(state_)];
    if (state.events.empty()) return;
    int firing = state_;
    if (!state.loop) to = std::min(to, 1.0f);
    // Crossings in time order: cycle by cycle, each cycle's events by time.
    // Long frames are clamped by the world; the cap only guards hand-driven steps.
    constexpr int kMaxCycles = 64;
    int first = int(std::floor(from));
    int last = state.loop ? int(std::floor(to)) : 0;
    for (int cycle = first; cycle <= last && cycle - first < kMaxCycles; ++cycle)
        for (auto& e : state.events) {
            float at = float(cycle) + e.time;
            bool after = inclusiveStart ? at >= from : at > from;
            if (!after || at > to) continue;
            Fire(e.function);
            // Once a handler has moved to another state, the events left belong to a state no
            // longer playing.
            if (state_ != firing || !isActiveAndEnabled()) return;
        }
}

void Animator::AddEventHandler(std::string function, std::function<void()> handler, Component* owner) {
    // The flag tells a handler registered without an owner from one whose owner is gone, as the
    // reference is empty in both cases.
    handlers_.push_back({std::move(function), std::move(handler), Ref<Component>(owner), owner != nullptr});
}

void Animator::Fire(const std::string& function) {
    bool handled = false;
    // The size is read on each turn, so a handler added for this event while it fires is called
    // too.
    for (size_t i = 0; i < handlers_.size(); ++i) {
        if (handlers_[i].function != function || (handlers_[i].owned && !handlers_[i].owner)) continue;
        auto fn = handlers_[i].fn;  // a handler may add handlers
        if (fn) fn();
        // A matching entry counts even if its function is empty, which keeps the event from the
        // receivers and the log.
        handled = true;
    }
    if (handled) return;
    auto& components = gameObject().components();
    // Receivers are asked in component order until one returns true.
    for (size_t i = 0; i < components.size() && !handled; ++i)
        if (auto* receiver = dynamic_cast<AnimationEventReceiver*>(components[i].get()))
            if (components[i]->isActiveAndEnabled()) handled = receiver->OnAnimationEvent(function);
    if (!handled && AnimationSystem::Of(world()).FirstTime("event:" + controller_->name() + "/" + function))
        log::Warn("Animator on '" + gameObject().name() + "' (controller '" + controller_->name() + "'): event '" +
                  function + "' has no handler or receiver");
}

// --- the figure's parts ---------------------------------------------------------------

void Animator::Bind() {
    parts_.assign(size_t(kAnimPartCount), Bound{});
    struct Walk {
        static void Run(Transform& t, std::vector<Bound>& parts) {
            for (Transform* child : t.children()) {
                if (auto part = AnimPartFromName(child->gameObject().name())) {
                    Bound& b = parts[size_t(*part)];
                    // The walk is depth first and the first child with a part's name wins; later
                    // ones are left unbound.
                    if (!b.object) {
                        b.object = &child->gameObject();
                        b.restPosition = child->localPosition();
                        b.restRotation = child->localRotation();
                    }
                }
                // Descends into matched parts too, so a part may hang below another.
                Run(*child, parts);
            }
        }
    };
    Walk::Run(transform(), parts_);
}

void Animator::Apply(const Pose& pose) {
    // Includes the parts of the previous pose, so one the new pose drops goes back to rest once.
    // With masks 0b11 then 0b01, part 1 is reset and afterwards left alone.
    uint32_t touched = pose.mask | written_;
    for (size_t i = 0; i < parts_.size(); ++i) {
        if (!((touched >> i) & 1u)) continue;
        GameObject* o = parts_[i].object.get();
        if (!o) continue;
        Transform& t = o->transform();
        if (pose.Has(AnimPart(i))) {
            // Built from the rest pose and not the current transform, so offsets do not add up
            // over frames.
            t.SetLocalPosition(parts_[i].restPosition + pose.offset[i]);
            t.SetLocalRotation(parts_[i].restRotation * pose.rotation[i]);
        } else {
            t.SetLocalPosition(parts_[i].restPosition);
            t.SetLocalRotation(parts_[i].restRotation);
        }
    }
    written_ = pose.mask;
}

}  // namespace isle
