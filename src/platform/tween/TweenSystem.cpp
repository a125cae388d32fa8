#include "platform/tween/TweenSystem.h"

#include <algorithm>
#include <utility>

#include "platform/core/Log.h"

namespace isle {

Tween TweenSystem::Add(std::shared_ptr<TweenCore> tween) {
    if (!tween) return {};
    tween->bornFrame = world_.time().frameCount;
    Tween handle(tween);
    incoming_.push_back(std::move(tween));
    return handle;
}

int TweenSystem::KillTweensOf(const Anchored& target, bool complete) {
    // Gather first: completing one may start or kill others.
    std::vector<std::shared_ptr<TweenCore>> hits;
    for (auto* list : {&running_, &incoming_})
        for (auto& t : *list)
            if (t->Live() && t->Targets(target)) hits.push_back(t);
    int killed = 0;
    for (auto& t : hits)
        if (t->Live()) {
            t->Kill(complete);
            ++killed;
        }
    return killed;
}

bool TweenSystem::IsTweening(const Anchored& target) const {
    for (auto* list : {&running_, &incoming_})
        for (auto& t : *list)
            if (t->Live() && t->Targets(target)) return true;
    return false;
}

size_t TweenSystem::LiveCount() const {
    size_t n = 0;
    for (auto* list : {&running_, &incoming_})
        for (auto& t : *list) n += t->Live() ? 1 : 0;
    return n;
}

void TweenSystem::AfterUpdate() {
    const Time& time = world_.time();
    // Tweens created in an earlier frame (or between frames) join this pass.
    auto joins = [&](const std::shared_ptr<TweenCore>& t) { return t->bornFrame < time.frameCount; };
    for (auto& t : incoming_)
        if (joins(t)) running_.push_back(std::move(t));
    std::erase_if(incoming_, [](const auto& t) { return !t; });

    // Index loop: callbacks only append to incoming_, never to running_.
    bool anyOver = false;
    for (size_t i = 0; i < running_.size(); ++i) {
        std::shared_ptr<TweenCore> t = running_[i];  // kept alive through its callbacks
        double dt = t->ignoresTimeScale() ? time.unscaledDeltaTime : time.deltaTime;
        anyOver |= t->Advance(dt);
    }
    if (anyOver) std::erase_if(running_, [](const auto& t) { return !t->Live(); });
}

}  // namespace isle
