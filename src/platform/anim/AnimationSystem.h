#pragma once
// The animation pass of one world and its library: the clips and the
// controllers that animators name, seeded with the built-in ones. Reached
// with AnimationSystem::Of(world); made on first use and owned by the world.
// Add it at start-up (Of(world) once) if animators may be created inside
// another system's pass, which must not grow the world's system list.

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/anim/AnimatorController.h"
#include "platform/core/World.h"

namespace isle {

class Animator;

class AnimationSystem final : public WorldSystem {
public:
    explicit AnimationSystem(World& world);
    static AnimationSystem& Of(World& world) { return world.GetOrCreateSystem<AnimationSystem>(); }

    // Clips by name; adding one with a known name replaces it for the
    // controllers built from then on.
    void AddClip(ClipPtr clip);
    ClipPtr FindClip(std::string_view name) const;

    // Compiles and stores a controller under its name (replacing one of the
    // same name for animators that wake from then on).
    ControllerPtr AddController(const AnimatorControllerDef& def);
    // The same from a content record; null (logged, naming `source`) when the
    // record does not read.
    ControllerPtr AddController(const nlohmann::json& record, std::string_view source);
    ControllerPtr FindController(std::string_view name) const;

    // True the first time it is asked with `key`: log-once bookkeeping of animators.
    bool FirstTime(const std::string& key) { return reported_.insert(key).second; }

    void AfterUpdate() override;

private:
    friend class Animator;
    void Register(Animator& a);
    void Unregister(Animator& a);

    World& world_;
    std::map<std::string, ClipPtr, std::less<>> clips_;
    std::map<std::string, ControllerPtr, std::less<>> controllers_;
    std::set<std::string> reported_;
    // Enabled animators; slots emptied during a pass are compacted after it.
    std::vector<Animator*> animators_;
    bool inPass_ = false;
};

}  // namespace isle
