#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>

namespace isle {

namespace {
// A frame whose time falls this close to a loop's end counts as reaching it:
// float frame deltas (0.02f is 0.0199999996) must not leave a 1 s tween one
// frame short of its end.
constexpr double kEndTolerance = 1e-6;
}  // namespace

TweenCore::TweenCore(float duration) : duration_(std::isfinite(duration) ? std::max(0.0f, duration) : 0.0f) {}

TweenCore::~TweenCore() {
    detail::Release(target_);
    detail::Release(owner_);
}

void TweenCore::SetLoops(int loops, LoopType type) {
    loops_ = loops < 0 ? -1 : std::max(1, loops);
    loopType_ = type;
}

void TweenCore::SetDelay(float seconds) {
    if (!begun_) delayLeft_ = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
}

void TweenCore::SetTarget(const Anchored* target) {
    detail::Anchor* a = target ? target->anchor() : nullptr;
    detail::Retain(a);
    detail::Release(target_);
    target_ = a;
}

void TweenCore::SetOwner(const Anchored* owner) {
    detail::Anchor* a = owner ? owner->anchor() : nullptr;
    detail::Retain(a);
    detail::Release(owner_);
    owner_ = a;
}

bool TweenCore::AnchorsAlive() const { return (!target_ || target_->alive) && (!owner_ || owner_->alive); }

bool TweenCore::Live() const { return !finished_ && !killed_ && AnchorsAlive(); }

void TweenCore::ApplyProgress(double progress) {
    bool backwards = loopType_ == LoopType::Yoyo && loopIndex_ % 2 == 1;
    auto t = float(backwards ? 1.0 - progress : progress);
    Apply(EaseValue(ease_, t));
}

bool TweenCore::Advance(double dt) {
    if (!Live()) return true;
    if (!(dt > 0)) dt = 0;
    if (!begun_) {
        if (delayLeft_ > dt + kEndTolerance) {
            delayLeft_ -= dt;
            return false;
        }
        dt = std::max(0.0, dt - delayLeft_);
        delayLeft_ = 0;
        begun_ = true;
        Begin();
        if (!Live()) return true;
    }
    if (duration_ <= 0) {
        // Nothing to animate over: an endless loop of no length would never
        // end, so it ends at once like a single run.
        if (loops_ < 0) loops_ = 1;
        loopIndex_ = loops_ - 1;
        Finish();
        return true;
    }
    elapsed_ += dt;
    if (elapsed_ >= duration_ - kEndTolerance) {
        // Whole loops passed this frame (several, after a long real-time frame).
        auto passed = int64_t(std::floor((elapsed_ + kEndTolerance) / duration_));
        if (loops_ >= 0 && loopIndex_ + passed >= loops_) {
            loopIndex_ = loops_ - 1;
            Finish();
            return true;
        }
        loopIndex_ += passed;
        elapsed_ = std::max(0.0, elapsed_ - double(passed) * duration_);
    }
    ApplyProgress(elapsed_ / duration_);
    return !Live();
}

void TweenCore::Finish() {
    ApplyProgress(1.0);
    if (killed_ || !AnchorsAlive()) return;  // the setter itself ended it
    finished_ = true;
    if (onComplete_) {
        // Moved out first: the callback may start tweens, kill this one, or
        // drop the last reference to whatever it captured.
        auto fn = std::move(onComplete_);
        onComplete_ = nullptr;
        fn();
    }
}

void TweenCore::Kill(bool complete) {
    if (!Live()) return;
    if (!complete) {
        killed_ = true;
        return;
    }
    if (!begun_) {
        begun_ = true;
        Begin();
        if (!Live()) return;
    }
    if (loops_ < 0) loopIndex_ = 0;  // an endless tween ends on its end value
    else loopIndex_ = loops_ - 1;
    Finish();
}

// ---------------------------------------------------------------------------

Tween& Tween::SetEase(Ease ease) {
    if (auto c = core_.lock()) c->SetEase(ease);
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (auto c = core_.lock()) c->SetLoops(loops, type);
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (auto c = core_.lock()) c->SetDelay(seconds);
    return *this;
}

Tween& Tween::SetUpdate(bool ignoreTimeScale) {
    if (auto c = core_.lock()) c->SetIgnoreTimeScale(ignoreTimeScale);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    if (auto c = core_.lock()) c->SetOnComplete(std::move(fn));
    return *this;
}

Tween& Tween::SetTarget(const Anchored& target) {
    if (auto c = core_.lock()) c->SetTarget(&target);
    return *this;
}

Tween& Tween::SetOwner(const Anchored& owner) {
    if (auto c = core_.lock()) c->SetOwner(&owner);
    return *this;
}

void Tween::Kill(bool complete) {
    if (auto c = core_.lock()) c->Kill(complete);
}

bool Tween::IsActive() const {
    auto c = core_.lock();
    return c && c->Live();
}

}  // namespace isle
