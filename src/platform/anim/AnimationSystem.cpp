/*
 * Keeps clips and controllers by name and advances the registered animators after each update. A
 * content record is read into a definition and then takes the same path as a built-in one. Build
 * resolves clip names through FindClip, so clips have to be added before the controllers that use
 * them.
 */
#include "platform/anim/AnimationSystem.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/content/RecordJson.h"
#include "platform/core/Log.h"

namespace isle {

AnimationSystem::AnimationSystem(World& world) : world_(world) {
    for (auto& clip : BuiltinClips()) AddClip(clip);
    for (auto& def : BuiltinControllerDefs()) AddController(def);
}

void AnimationSystem::AddClip(ClipPtr clip) {
    if (!clip || clip->name.empty()) {
        log::Warn("Animation clip without a name (ignored)");
        return;
    }
    // std::move is only a cast here; the pointer is emptied by the assignment, after its name has
    // served as the key.
    clips_[clip->name] = std::move(clip);
}

ClipPtr AnimationSystem::FindClip(std::string_view name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

ControllerPtr AnimationSystem::AddController(const AnimatorControllerDef& def) {
    auto controller = AnimatorController::Build(def, [this](std::string_view n) { return FindClip(n); });
    controllers_[def.name] = controller;
    return controller;
}

ControllerPtr AnimationSystem::AddController(const nlohmann::json& record, std::string_view source) {
    if (!record.is_object()) {
        log::Warn("Animator controller in " + std::string(source) + " is not a JSON object (ignored)");
        return nullptr;
    }
    AnimatorControllerDef def;
    NoReferences none;
    std::vector<std::string> errors;
    ReadField(FieldTypeOf<AnimatorControllerDef>(), &def, record, "", none, errors);
    if (def.name.empty()) errors.push_back("name: missing");
    // One error rejects the whole record, and only the first is logged.
    if (!errors.empty()) {
        log::Warn("Animator controller in " + std::string(source) + ": " + errors.front() + " (ignored)");
        return nullptr;
    }
    return AddController(def);
}

ControllerPtr AnimationSystem::FindController(std::string_view name) const {
    auto it = controllers_.find(name);
    return it == controllers_.end() ? nullptr : it->second;
}

void AnimationSystem::Register(Animator& a) {
    // A second listing would advance the animator twice per frame.
    if (std::find(animators_.begin(), animators_.end(), &a) == animators_.end()) animators_.push_back(&a);
}

void AnimationSystem::Unregister(Animator& a) {
    auto it = std::find(animators_.begin(), animators_.end(), &a);
    if (it == animators_.end()) return;
    // Erasing during the pass would shift later animators down by one, and the loop would skip one
    // of them.
    if (inPass_)
        *it = nullptr;
    else
        animators_.erase(it);
}

void AnimationSystem::AfterUpdate() {
    float dt = world_.time().deltaTime;
    // The loop rereads the size, so an animator appended during the pass is advanced in that same
    // pass.
    inPass_ = true;
    // By index: an event handler may enable (append) or disable (empty) animators.
    for (size_t i = 0; i < animators_.size(); ++i)
        if (Animator* a = animators_[i]) a->Advance(dt);
    inPass_ = false;
    std::erase(animators_, nullptr);
}

}  // namespace isle
