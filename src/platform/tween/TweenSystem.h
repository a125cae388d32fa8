#pragma once
// The tween pass of one world: advances every live tween once a frame, after
// Update and routines, by the frame's game delta (real delta for tweens set to
// ignore the time scale).
//
// Ownership: the world owns its one TweenSystem, made on first use
// (Of(world), which every Tweens:: factory calls), and drops it with the
// tweens it still holds, without callbacks, when the world goes.

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/core/World.h"
#include "platform/tween/Tween.h"

namespace isle {

class TweenSystem final : public WorldSystem {
public:
    explicit TweenSystem(World& world) : world_(world) {}
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    // The world's tween system, made on first use.
    static TweenSystem& Of(World& world) { return world.GetOrCreateSystem<TweenSystem>(); }

    World& world() const { return world_; }
    // Takes a new tween; it advances from the next frame on.
    Tween Add(std::shared_ptr<TweenCore> tween);
    // Ends every live tween whose target is `target` (see TweenCore::Kill);
    // returns how many.
    int KillTweensOf(const Anchored& target, bool complete = false);
    bool IsTweening(const Anchored& target) const;
    // Live tweens, including those waiting for their first frame.
    size_t LiveCount() const;

    void AfterUpdate() override;

private:
    World& world_;
    std::vector<std::shared_ptr<TweenCore>> running_;
    // Created since the last pass began: a tween never consumes the time that
    // passed before it existed, nor does one started by a callback mid-pass.
    std::vector<std::shared_ptr<TweenCore>> incoming_;
};

}  // namespace isle
