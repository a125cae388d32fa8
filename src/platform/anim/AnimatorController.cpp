/*
 * Compiles controller definitions, which refer to things by name, into lists linked by index, so
 * that a running animator needs no name lookups for its transitions. Build works in a fixed order,
 * since later passes search what earlier ones kept: parameters, states, the default state,
 * one-shot exits, then transitions. Faulty items are logged and dropped or given a fallback, so
 * the indices that remain point at existing entries. The second half writes the built-in
 * definitions with small helpers; they pass through Build like any other definition.
 */
#include "platform/anim/AnimatorController.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace isle {

namespace {
void Fault(const AnimatorControllerDef& def, const std::string& what) {
    log::Warn("Animator controller '" + def.name + "': " + what);
}
}  // namespace

// A linear scan, which Build also runs on the half-filled list to spot repeated names.
int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name) return int(i);
    return -1;
}

int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return int(i);
    return -1;
}

std::shared_ptr<const AnimatorController> AnimatorController::Build(const AnimatorControllerDef& def,
                                                                     const ClipLookup& clips) {
    auto c = std::make_shared<AnimatorController>();
    c->name_ = def.name;

    for (auto& p : def.parameters) {
        // The first of two equal names wins. Dropped entries leave no gap, so a compiled index can
        // differ from the position in the definition.
        if (p.name.empty() || c->FindParameter(p.name) >= 0) {
            Fault(def, "parameter '" + p.name + "' is empty or repeated (dropped)");
            continue;
        }
        c->parameters_.push_back({p.name, p.kind, p.defaultValue});
    }

    for (auto& s : def.states) {
        if (s.name.empty() || c->FindState(s.name) >= 0) {
            Fault(def, "state '" + s.name + "' is empty or repeated (dropped)");
            continue;
        }
        // exitTo stays -1 until all states are known, because a one-shot may exit to a state
        // defined after it.
        State st{s.name, nullptr, s.loop, s.length, s.speed, -1, std::max(0.0f, s.exitFade), {}};
        if (!s.clip.empty()) {
            st.clip = clips ? clips(s.clip) : nullptr;
            if (!st.clip) Fault(def, "state '" + s.name + "' names no known clip '" + s.clip + "' (rest pose)");
        }
        // Takes the state's own length, else the clip's, else one second; NaN falls through as
        // well. The Walk state of "Figure" sets none and gets its clip's 0.6 s. The result has to
        // be above 0 because Animator::Advance divides by it.
        if (!(st.length > 0)) st.length = st.clip && st.clip->length > 0 ? st.clip->length : 1.0f;
        // Copied, so adding the state's own events leaves the clip, which other states may use,
        // unchanged.
        if (st.clip) st.events = st.clip->events;
        st.events.insert(st.events.end(), s.events.begin(), s.events.end());
        std::erase_if(st.events, [&](const AnimationEventDef& e) {
            // Written as a negated range so that NaN is dropped too; it would break the ordering
            // the sort relies on.
            bool bad = e.function.empty() || !(e.time >= 0 && e.time <= 1);
            if (bad) Fault(def, "state '" + s.name + "' has an event without a function or outside 0..1 (dropped)");
            return bad;
        });
        // Animator::FireEvents walks the list in this order. Being stable, the sort puts the
        // clip's events before the state's at equal times.
        std::stable_sort(st.events.begin(), st.events.end(),
                         [](const AnimationEventDef& a, const AnimationEventDef& b) { return a.time < b.time; });
        c->states_.push_back(std::move(st));
    }
    if (c->states_.empty()) {
        Fault(def, "has no states (one rest-pose state instead)");
        // Its exitTo can stay -1: it loops, and exits are followed for one-shots.
        c->states_.push_back({"Rest", nullptr, true, 1.0f, 1.0f, -1, 0.0f, {}});
    }

    c->defaultState_ = def.defaultState.empty() ? 0 : c->FindState(def.defaultState);
    if (c->defaultState_ < 0) {
        Fault(def, "default state '" + def.defaultState + "' does not exist (the first state instead)");
        c->defaultState_ = 0;
    }
    for (size_t i = 0; i < def.states.size(); ++i) {
        int index = c->FindState(def.states[i].name);
        // A state without a name was dropped above and has no compiled entry.
        if (index < 0) continue;
        State& st = c->states_[size_t(index)];
        // Set first as the fallback for an empty or unknown exit name.
        st.exitTo = c->defaultState_;
        const std::string& exitTo = def.states[i].exitTo;
        if (!exitTo.empty()) {
            int target = c->FindState(exitTo);
            if (target >= 0)
                st.exitTo = target;
            else
                Fault(def, "state '" + st.name + "' exits to unknown state '" + exitTo + "' (the default state)");
        }
    }

    // Definition order is kept, and it decides which transition wins when several hold.
    for (auto& t : def.transitions) {
        std::string label = "transition '" + (t.from.empty() ? std::string("any") : t.from) + "' -> '" + t.to + "'";
        Transition tr{-1, c->FindState(t.to), {}, t.exitTime, std::max(0.0f, t.fade), t.toSelf};
        if (!t.from.empty()) tr.from = c->FindState(t.from);
        // An unknown source also yields -1, the mark for any state, so the name itself is checked;
        // otherwise a misspelt source would apply everywhere.
        if (tr.to < 0 || (!t.from.empty() && tr.from < 0)) {
            Fault(def, label + " names an unknown state (dropped)");
            continue;
        }
        bool ok = true;
        for (auto& cond : t.conditions) {
            int p = c->FindParameter(cond.parameter);
            if (p < 0) {
                Fault(def, label + " tests unknown parameter '" + cond.parameter + "' (dropped)");
                // One bad condition drops the whole transition; without that condition it would be
                // taken more freely than written.
                ok = false;
                break;
            }
            AnimParameterKind kind = c->parameters_[size_t(p)].kind;
            // Floats take Greater or Less, bools If or IfNot, triggers If alone.
            bool fits = kind == AnimParameterKind::Float
                            ? (cond.mode == AnimConditionMode::Greater || cond.mode == AnimConditionMode::Less)
                            : (cond.mode == AnimConditionMode::If ||
                               (cond.mode == AnimConditionMode::IfNot && kind == AnimParameterKind::Bool));
            if (!fits) {
                Fault(def, label + " tests '" + cond.parameter + "' in a way its kind does not allow (dropped)");
                ok = false;
                break;
            }
            tr.conditions.push_back({p, cond.mode, cond.threshold});
        }
        if (!ok) continue;
        // With nothing to wait for it would hold on every step. An exit time without conditions is
        // enough.
        if (tr.conditions.empty() && tr.exitTime < 0) {
            Fault(def, label + " has neither conditions nor an exit time (dropped)");
            continue;
        }
        c->transitions_.push_back(std::move(tr));
    }
    return c;
}

// --- the built-in kinds --------------------------------------------------------

namespace {

AnimParameterDef Bool(const char* name) { return {name, AnimParameterKind::Bool, 0}; }
AnimParameterDef Trigger(const char* name) { return {name, AnimParameterKind::Trigger, 0}; }
AnimConditionDef If(const char* p) { return {p, AnimConditionMode::If, 0}; }
AnimConditionDef IfNot(const char* p) { return {p, AnimConditionMode::IfNot, 0}; }
// Keeps the default length of 0, so Build takes the clip's length.
AnimStateDef Loop(const char* name, const char* clip) {
    AnimStateDef s;
    s.name = name;
    s.clip = clip;
    return s;
}
// An empty exitTo sends the state back to the controller's default state when it ends.
AnimStateDef Once(const char* name, const char* clip, const char* exitTo = "") {
    AnimStateDef s = Loop(name, clip);
    s.loop = false;
    s.exitTo = exitTo;
    return s;
}
AnimTransitionDef When(const char* from, const char* to, AnimConditionDef cond, float fade = 0.15f) {
    AnimTransitionDef t;
    t.from = from;
    t.to = to;
    t.conditions = {cond};
    t.fade = fade;
    return t;
}
// Any-state transitions on a trigger restart their state when it is already
// playing: a second swing restarts the swing, and the trigger never lingers.
AnimTransitionDef OnTrigger(const char* trigger, const char* to, float fade = 0.08f, bool toSelf = true) {
    AnimTransitionDef t;
    t.to = to;
    t.conditions = {If(trigger)};
    t.fade = fade;
    t.toSelf = toSelf;
    return t;
}

// Mine, Build and BowShot name no exit and end in Idle; if the Walk bool is still true, the next
// step goes on to Walk. BowAim loops until a trigger ends it. If Mine and Idle are set in the same
// frame, Mine is taken first and Idle cuts it short one step later.
AnimatorControllerDef Figure() {
    AnimatorControllerDef d;
    d.name = "Figure";
    d.defaultState = "Idle";
    d.parameters = {Bool("Walk"), Trigger("Idle"), Trigger("Mine"), Trigger("Build"), Trigger("Bow"),
                    Trigger("BowShot")};
    d.states = {Loop("Idle", "Figure.Idle"),      Loop("Walk", "Figure.Walk"),
                Once("Mine", "Figure.Mine"),      Once("Build", "Figure.Build"),
                Loop("BowAim", "Figure.BowAim"),  Once("BowShot", "Figure.BowShot")};
    d.transitions = {
        OnTrigger("Mine", "Mine"),         OnTrigger("Build", "Build"),
        OnTrigger("Bow", "BowAim", 0.12f), OnTrigger("BowShot", "BowShot", 0.04f),
        OnTrigger("Idle", "Idle", 0.15f),  When("Idle", "Walk", If("Walk")),
        When("Walk", "Idle", IfNot("Walk")),
    };
    return d;
}

// Angry and Hit both run into Charge, which loops until another trigger is set; Calm then leads
// back to Idle. The Walk bool has no effect during these states, as its transitions start from
// Idle and Walk.
AnimatorControllerDef Bear() {
    AnimatorControllerDef d;
    d.name = "Bear";
    d.defaultState = "Idle";
    d.parameters = {Bool("Walk"), Trigger("Angry"), Trigger("Hit"), Trigger("Calm")};
    d.states = {Loop("Idle", "Bear.Idle"),          Loop("Walk", "Bear.Walk"),
                Once("Angry", "Bear.Angry", "Charge"), Loop("Charge", "Bear.Charge"),
                Once("Hit", "Bear.Hit", "Charge"),  Once("Calm", "Bear.Calm")};
    d.transitions = {
        OnTrigger("Angry", "Angry", 0.1f), OnTrigger("Hit", "Hit", 0.05f), OnTrigger("Calm", "Calm", 0.2f),
        When("Idle", "Walk", If("Walk"), 0.25f), When("Walk", "Idle", IfNot("Walk"), 0.25f),
    };
    return d;
}

AnimatorControllerDef Bird() {
    AnimatorControllerDef d;
    d.name = "Bird";
    d.defaultState = "Perched";
    d.parameters = {Trigger("Fly")};
    d.states = {Loop("Perched", "Bird.Perched"), Loop("Fly", "Bird.Fly")};
    // Without toSelf, setting the trigger again in flight does not restart the wing beat. No
    // transition leads back to Perched; Play or enabling the animator again does.
    d.transitions = {OnTrigger("Fly", "Fly", 0.1f, false)};
    return d;
}

}  // namespace

// Builds fresh definitions on each call. Their clip names must match those in BuiltinClips, or
// Build falls back to the rest pose.
std::vector<AnimatorControllerDef> BuiltinControllerDefs() { return {Figure(), Bear(), Bird()}; }

}  // namespace isle
