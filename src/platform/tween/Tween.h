#pragma once
// A running tween (TweenCore, owned by the world's TweenSystem) and the handle
// game code keeps to it (Tween). One tween drives one value from where it is
// when the tween begins to an end value over `duration` seconds:
//
//   created -> [delay] -> begins (reads its start value) -> loops -> completes
//
// It advances in the frame's tween pass, by game time unless set to real
// time, starting with the first frame after the one that created it. It stops
// silently (no callback) when its target or owner is destroyed, or when killed.

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/core/Ref.h"
#include "platform/tween/Ease.h"

namespace isle {

enum class LoopType {
    Restart,  // every loop runs from the start value to the end value
    Yoyo,     // odd loops run backwards, so two loops come back to the start
};

// The timing shared by every kind of tween. A concrete kind says how to read
// its start value (Begin) and how to show one point of the way (Apply).
class TweenCore {
public:
    explicit TweenCore(float duration);
    virtual ~TweenCore();
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    // --- settings (any time before it is over) --------------------------------
    void SetEase(Ease ease) { ease_ = ease; }
    // `loops` runs of the duration; -1 repeats until killed; 0 counts as 1.
    void SetLoops(int loops, LoopType type);
    // Seconds before it begins; has no effect once it has begun.
    void SetDelay(float seconds);
    void SetIgnoreTimeScale(bool ignore) { ignoreTimeScale_ = ignore; }
    void SetOnComplete(std::function<void()> fn) { onComplete_ = std::move(fn); }
    // What it animates: found by Kill-by-target; its destruction stops the tween.
    void SetTarget(const Anchored* target);
    // Who started it: its destruction stops the tween too.
    void SetOwner(const Anchored* owner);

    bool ignoresTimeScale() const { return ignoreTimeScale_; }
    bool Targets(const Anchored& target) const { return target_ && target_ == target.anchor(); }
    // Neither finished, killed, nor bereft of its target or owner.
    bool Live() const;

    // --- driven by the TweenSystem --------------------------------------------
    // Moves time on by `dt` seconds; true once the tween is over.
    bool Advance(double dt);
    // Stops it. With `complete`, it first jumps to its final value and fires
    // OnComplete (an endless tween ends on its end value).
    void Kill(bool complete);

    int64_t bornFrame = 0;  // the frame it was created in; set by the system

protected:
    // Called once, when the delay is over: read the start value.
    virtual void Begin() = 0;
    // Shows the point `eased` of the way: 0 the start value, 1 the end value
    // (an overshooting ease goes beyond 1).
    virtual void Apply(float eased) = 0;

private:
    bool AnchorsAlive() const;
    void ApplyProgress(double progress);  // progress of the current loop, 0..1
    void Finish();                        // final value, then OnComplete

    double duration_;
    double delayLeft_ = 0;
    double elapsed_ = 0;  // within the current loop
    int64_t loopIndex_ = 0;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    Ease ease_ = Ease::OutQuad;
    bool ignoreTimeScale_ = false;
    bool begun_ = false;
    bool finished_ = false;
    bool killed_ = false;
    std::function<void()> onComplete_;
    detail::Anchor* target_ = nullptr;  // retained
    detail::Anchor* owner_ = nullptr;   // retained
};

// A handle to a tween. It does not keep the tween alive: once the tween is
// over every call is a no-op, and so it is on a default-constructed handle
// (what a factory returns when it could not start one). Settings chain:
//   Tweens::Move(t, p, 0.4f).SetEase(Ease::InOutSine).SetDelay(0.1f).OnComplete(fn);
class Tween {
public:
    Tween() = default;
    explicit Tween(std::weak_ptr<TweenCore> core) : core_(std::move(core)) {}

    Tween& SetEase(Ease ease);
    // Count of runs, or -1 for endless.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetDelay(float seconds);
    // True: real time, unaffected by the time scale (pause menus, pop-ups).
    Tween& SetUpdate(bool ignoreTimeScale);
    // Fires once, when the last loop ends or on Kill(true); never when the
    // tween is killed plainly or its target/owner is destroyed.
    Tween& OnComplete(std::function<void()> fn);
    Tween& SetTarget(const Anchored& target);
    Tween& SetOwner(const Anchored& owner);

    void Kill(bool complete = false);
    // Still running (or waiting out its delay).
    bool IsActive() const;

private:
    std::weak_ptr<TweenCore> core_;
};

}  // namespace isle
