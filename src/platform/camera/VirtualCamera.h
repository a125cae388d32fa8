#pragma once
// VirtualCamera: a camera placement that follows a target, without drawing
// anything itself. A CameraBrain copies the live one (the enabled virtual
// camera with the highest priority) onto the rendering camera every frame.
//
// Follow: the goal is the follow target's position plus followOffset, the
// offset read in world axes, the target's axes, or the target's yaw only.
// Damping is given per axis of that same space, in seconds: the gap to the
// goal shrinks to 1% in that time whatever the frame rate; 0 is rigid.
// Aim: with a lookAt target the camera turns to it (damped the same way by
// lookAtDamping); without one it keeps the rotation its object was given.
// The damped placement is written to this object's transform; the noise
// stage's shake is added on top only in state(), so shaking never disturbs
// the damping. On enable (and after Snap) the next update lands exactly on
// the goal.

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/camera/NoiseStage.h"
#include "platform/core/Component.h"

namespace isle {

enum class FollowSpace : int32_t { World, Target, TargetYaw };

template <>
struct EnumNames<FollowSpace> {
    static constexpr const char* kNames[] = {"World", "Target", "TargetYaw"};
};

class VirtualCamera final : public Component {
    ISLE_COMPONENT(VirtualCamera)

    int32_t priority = 10;
    Ref<GameObject> follow;
    Ref<GameObject> lookAt;
    glm::vec3 followOffset{0, 10, -8};
    FollowSpace followSpace = FollowSpace::World;
    glm::vec3 damping{0.3f, 0.3f, 0.3f};  // seconds, per axis of followSpace
    glm::vec3 lookAtOffset{0};             // world axes, from lookAt's position
    float lookAtDamping = 0.2f;            // seconds
    float fieldOfView = 0;                 // degrees; 0 leaves the camera's own
    NoiseStage noise;

    void VisitFields(FieldVisitor& v) override;

    struct State {
        glm::vec3 position{0};
        glm::quat rotation{1, 0, 0, 0};
        float fieldOfView = 0;
    };
    // The damped placement with the shake added.
    State state() const;

    // One step by the frame's game delta; only the first call of a frame
    // counts. The brain calls it for every enabled virtual camera.
    void UpdateCamera();
    // The same with an explicit step, for code that drives a camera by hand.
    void Step(float dt);
    void Snap() { snap_ = true; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    glm::quat FollowFrame(const GameObject& target) const;

    int64_t lastFrame_ = -1;
    bool snap_ = true;
};

}  // namespace isle
