/*
 * Components store their own flags and leave the work to the world, reached through their object,
 * so the accessors and routine calls need an attached component.
 */
#include "platform/core/Component.h"

#include "platform/core/World.h"

namespace isle {

Component::~Component() = default;

Transform& Component::transform() const { return object_->transform(); }
World& Component::world() const { return object_->world(); }
const Time& Component::time() const { return object_->world().time(); }

bool Component::isActiveAndEnabled() const { return enabled_ && object_ && object_->activeInHierarchy(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before Awake or while inactive only the flag changes. Past this point enabledInWorld_ keeps
    // OnEnable and OnDisable strictly paired.
    if (!object_ || !object_->activeInHierarchy() || !awoken_) return;
    if (enabled && !enabledInWorld_ && !destroyPending_)
        object_->world().EnableInWorld(*this);
    else if (!enabled && enabledInWorld_)
        object_->world().DisableInWorld(*this);
}

RoutineId Component::StartRoutine(RoutineStep step) { return world().StartRoutine(*this, std::move(step)); }
void Component::StopRoutine(RoutineId id) { world().StopRoutine(id); }
void Component::StopAllRoutines() { world().StopRoutines(*this); }

RoutineId Component::Invoke(std::function<void()> fn, float delay, bool realTime) {
    return StartRoutine([fn = std::move(fn), delay, realTime, waited = false]() mutable {
        // The first step only waits, so fn runs on a later step, even with a delay of 0.
        if (!waited) {
            waited = true;
            return realTime ? Wait::RealSeconds(delay) : Wait::Seconds(delay);
        }
        fn();
        return Wait::Done();
    });
}

RoutineId Component::InvokeRepeating(std::function<void()> fn, float delay, float rate) {
    return StartRoutine([fn = std::move(fn), delay, rate, waited = false]() mutable {
        if (!waited) {
            waited = true;
            return Wait::Seconds(delay);
        }
        fn();
        // It never returns Done, so it repeats until stopped; a rate of 0 or less means once a
        // frame.
        return rate > 0 ? Wait::Seconds(rate) : Wait::NextFrame();
    });
}

}  // namespace isle
