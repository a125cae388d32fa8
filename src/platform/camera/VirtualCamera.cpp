/*
 * Moves an object toward a goal set by its targets, at most once a frame through UpdateCamera or
 * as often as asked through Step. Step works out the position first, aims from there, then writes
 * both to the transform and advances the noise. The state() method reads that result and adds the
 * shake to a copy.
 */
#include "platform/camera/VirtualCamera.h"

#include <cmath>

#include "platform/camera/CameraRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace isle {

namespace {
// The share of the remaining gap closed in `dt` with damping time `seconds`.
float Closing(float seconds, float dt) {
    if (!(seconds > 0)) return 1;
    constexpr float kLn100 = 4.60517019f;  // the gap is 1% after `seconds`
    // Exponential decay makes the step size irrelevant: with 0.3 seconds, one step of 0.3 leaves
    // 1% of the gap, and two of 0.15 leave 10% of 10%, the same.
    return 1 - std::exp(-kLn100 * dt / seconds);
}
}  // namespace

void VirtualCamera::VisitFields(FieldVisitor& v) {
    v("priority", priority);
    v("follow", follow);
    v("lookAt", lookAt);
    v("followOffset", followOffset);
    v("followSpace", followSpace);
    v("damping", damping);
    v("lookAtOffset", lookAtOffset);
    v("lookAtDamping", lookAtDamping);
    v("fieldOfView", fieldOfView);
    v("noise", noise);
}

void VirtualCamera::Awake() { noise.Seed(world().effectsRandom().Next()); }

void VirtualCamera::OnEnable() {
    snap_ = true;
    CameraRegistry::Add(CameraRegistry::Of(world()).virtualCameras_, this);
}

void VirtualCamera::OnDisable() {
    if (auto* r = world().FindSystem<CameraRegistry>()) std::erase(r->virtualCameras_, this);
}

glm::quat VirtualCamera::FollowFrame(const GameObject& target) const {
    switch (followSpace) {
        case FollowSpace::World: return glm::quat(1, 0, 0, 0);
        case FollowSpace::Target: return target.transform().rotation();
        case FollowSpace::TargetYaw: {
            glm::vec3 f = target.transform().forward();
            f.y = 0;
            // A target facing straight up or down has no yaw, and a zero vector can't be
            // normalized.
            if (glm::dot(f, f) < 1e-8f) return glm::quat(1, 0, 0, 0);
            return Transform::LookRotation(glm::normalize(f));
        }
    }
    return glm::quat(1, 0, 0, 0);
}

void VirtualCamera::UpdateCamera() {
    int64_t frame = world().time().frameCount;
    if (frame == lastFrame_) return;
    lastFrame_ = frame;
    Step(world().time().deltaTime);
}

void VirtualCamera::Step(float dt) {
    // Written this way round so that NaN, like a negative step, becomes 0.
    if (!(dt >= 0)) dt = 0;
    Transform& t = transform();
    glm::vec3 position = t.position();
    if (GameObject* target = follow.get()) {
        glm::quat frame = FollowFrame(*target);
        glm::vec3 goal = target->transform().position() + frame * followOffset;
        if (snap_) {
            position = goal;
        } else {
            // The gap is measured in the follow frame, where damping is per axis, then turned
            // back.
            glm::vec3 gap = glm::inverse(frame) * (goal - position);
            gap *= glm::vec3(Closing(damping.x, dt), Closing(damping.y, dt), Closing(damping.z, dt));
            position += frame * gap;
        }
    }
    glm::quat rotation = t.rotation();
    if (GameObject* aim = lookAt.get()) {
        glm::vec3 dir = aim->transform().position() + lookAtOffset - position;
        // With the aim point at the camera there is no direction to turn to, so the rotation
        // stays.
        if (glm::dot(dir, dir) > 1e-8f) {
            glm::quat goal = Transform::LookRotation(glm::normalize(dir));
            rotation = snap_ ? goal : glm::slerp(rotation, goal, Closing(lookAtDamping, dt));
        }
    }
    t.SetPositionAndRotation(position, rotation);
    noise.Advance(dt);
    // Cleared even without targets, so one assigned later is approached with damping unless Snap
    // is called.
    snap_ = false;
}

VirtualCamera::State VirtualCamera::state() const {
    const Transform& t = transform();
    State s;
    s.rotation = t.rotation();
    s.position = t.position() + s.rotation * noise.PositionOffset();
    // Multiplied on the right so the shake turns about the camera's own axes.
    s.rotation = s.rotation * Transform::EulerToQuat(noise.RotationOffset());
    s.fieldOfView = fieldOfView;
    return s;
}

}  // namespace isle
