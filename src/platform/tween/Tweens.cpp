/*
 * Turns requests to move, turn, scale or shake a Transform into tweens and hands them to the
 * world's TweenSystem. The value-based factories go through StartOn, which wraps a getter and a
 * setter in a ValueTween; the punch has a tween class of its own. Both paths end in Tweens::Start,
 * which sets the target and queues the tween. Start creates the system if needed, while Kill and
 * IsTweening only look for an existing one.
 */
#include "platform/tween/Tweens.h"

#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/tween/Punch.h"

namespace isle {

namespace {

// Shakes the local rotation about where it was when the tween began.
class PunchRotationTween final : public TweenCore {
public:
    PunchRotationTween(Transform& node, PunchShape shape) : TweenCore(shape.duration), node_(node), shape_(shape) {}

protected:
    void Begin() override { start_ = node_.localRotation(); }
    void Apply(float progress) override {
        // Works from start_ each time, so offsets do not pile up from frame to frame. Multiplying
        // on the right applies the offset about the node's own axes.
        node_.SetLocalRotation(start_ * Transform::EulerToQuat(PunchOffset(shape_, progress)));
    }

private:
    Transform& node_;  // valid while the tween lives: its object is the target
    PunchShape shape_;
    glm::quat start_{1, 0, 0, 0};
};

// The callers' `get` and `set` hold the node by reference. That works because the node's object
// becomes the target, and the tween stops calling them once it is destroyed.
template <class T>
Tween StartOn(Transform& node, std::function<T()> get, std::function<void(const T&)> set, const T& end,
              float duration, typename ValueTween<T>::EndFromStart endFromStart = {}) {
    GameObject& object = node.gameObject();
    auto tween = std::make_shared<ValueTween<T>>(std::move(get), std::move(set), end, duration, std::move(endFromStart));
    return Tweens::Start(object.world(), std::move(tween), &object);
}

// The start rotation turned about `up` until its forward, seen from above,
// points at `flatDirection`: pitch and roll are left as they were.
glm::quat TurnAboutAxis(const glm::quat& start, const glm::vec3& flatDirection, const glm::vec3& up) {
    glm::vec3 forward = start * glm::vec3(0, 0, 1);
    // `up` must have unit length for this to remove exactly the vertical part; LookAt normalises
    // it first.
    glm::vec3 flatForward = forward - up * glm::dot(forward, up);
    // Facing straight up or down there is no heading to turn from.
    if (glm::dot(flatForward, flatForward) < 1e-10f) return Transform::LookRotation(flatDirection, up);
    // Signed angle about `up`. Both arguments scale with the same two lengths, so neither vector
    // needs normalising. With forward (0,0,1), direction (1,0,0) and up (0,1,0) they are 1 and 0:
    // a turn of +90 degrees.
    float angle = std::atan2(glm::dot(glm::cross(flatForward, flatDirection), up), glm::dot(flatForward, flatDirection));
    return glm::angleAxis(angle, up) * start;
}

}  // namespace

Tween Tweens::Start(World& world, std::shared_ptr<TweenCore> tween, const Anchored* target) {
    if (target) tween->SetTarget(target);
    return TweenSystem::Of(world).Add(std::move(tween));
}

Tween Tweens::Move(Transform& node, const glm::vec3& position, float duration) {
    return StartOn<glm::vec3>(
        node, [&node] { return node.position(); }, [&node](const glm::vec3& p) { node.SetPosition(p); }, position,
        duration);
}

Tween Tweens::MoveLocal(Transform& node, const glm::vec3& position, float duration) {
    return StartOn<glm::vec3>(
        node, [&node] { return node.localPosition(); }, [&node](const glm::vec3& p) { node.SetLocalPosition(p); },
        position, duration);
}

Tween Tweens::RotateQuaternion(Transform& node, const glm::quat& rotation, float duration) {
    // Normalised because TweenLerp returns the end unchanged at t = 1, so a quaternion of another
    // length would reach SetRotation as it is.
    return StartOn<glm::quat>(
        node, [&node] { return node.rotation(); }, [&node](const glm::quat& q) { node.SetRotation(q); },
        glm::normalize(rotation), duration);
}

Tween Tweens::Rotate(Transform& node, const glm::vec3& eulerDegrees, float duration) {
    return RotateQuaternion(node, Transform::EulerToQuat(eulerDegrees), duration);
}

Tween Tweens::RotateLocal(Transform& node, const glm::vec3& eulerDegrees, float duration) {
    return StartOn<glm::quat>(
        node, [&node] { return node.localRotation(); }, [&node](const glm::quat& q) { node.SetLocalRotation(q); },
        Transform::EulerToQuat(eulerDegrees), duration);
}

Tween Tweens::LookAt(Transform& node, const glm::vec3& point, float duration, LookAxes axes, const glm::vec3& up) {
    glm::vec3 axis = glm::dot(up, up) > 1e-12f ? glm::normalize(up) : glm::vec3(0, 1, 0);
    // Runs when the tween begins, so movement of the node during a delay counts, while `point` is
    // a copy fixed at the call.
    auto goal = [&node, point, axes, axis](const glm::quat& start) {
        glm::vec3 direction = point - node.position();
        if (axes == LookAxes::VerticalOnly) direction -= axis * glm::dot(direction, axis);
        // Already there (or straight above, for a vertical-only turn): stay.
        if (glm::dot(direction, direction) < 1e-10f) return start;
        return axes == LookAxes::All ? Transform::LookRotation(direction, axis) : TurnAboutAxis(start, direction, axis);
    };
    // The node's current rotation only fills the end parameter; Begin replaces it with the result
    // of `goal`.
    return StartOn<glm::quat>(
        node, [&node] { return node.rotation(); }, [&node](const glm::quat& q) { node.SetRotation(q); },
        node.rotation(), duration, goal);
}

Tween Tweens::Scale(Transform& node, const glm::vec3& scale, float duration) {
    return StartOn<glm::vec3>(
        node, [&node] { return node.localScale(); }, [&node](const glm::vec3& s) { node.SetLocalScale(s); }, scale,
        duration);
}

Tween Tweens::Scale(Transform& node, float scale, float duration) { return Scale(node, glm::vec3(scale), duration); }

Tween Tweens::PunchRotation(Transform& node, const glm::vec3& punchDegrees, float duration, int vibrato,
                            float elasticity) {
    GameObject& object = node.gameObject();
    auto tween = std::make_shared<PunchRotationTween>(node, PunchShape{punchDegrees, vibrato, elasticity, duration});
    tween->SetEase(Ease::Linear);
    return Start(object.world(), std::move(tween), &object);
}

int Tweens::Kill(World& world, const Anchored& target, bool complete) {
    // Without a system there are no tweens to end, so none is created just to answer 0.
    TweenSystem* system = world.FindSystem<TweenSystem>();
    return system ? system->KillTweensOf(target, complete) : 0;
}

bool Tweens::IsTweening(GameObject& target) {
    TweenSystem* system = target.world().FindSystem<TweenSystem>();
    return system && system->IsTweening(target);
}

bool Tweens::IsTweening(Component& target) {
    TweenSystem* system = target.world().FindSystem<TweenSystem>();
    return system && system->IsTweening(target);
}

}  // namespace isle
