#pragma once
// The ready-made tweens. Each starts a tween in the TweenSystem of the node's
// (or the given) world and returns its handle; the defaults are ease OutQuad,
// one loop, no delay, game time. Transform tweens target the node's object, so
// destroying the object stops them silently and Kill(object) finds them.
//
//   Tweens::Move(transform(), goal, 0.5f).SetEase(Ease::InOutSine).OnComplete([this] { Land(); });
//   Tweens::PunchRotation(transform(), {0, 0, 20}, 0.4f);
//   Tweens::Kill(gameObject());
//
// Anything else goes through To(), with a getter and a setter, and should name
// its target so that it stops with it:
//   - a rigid body:  Tweens::To<glm::vec3>(world, [b] { return b->position(); },
//                        [b](const glm::vec3& p) { b->MovePosition(p); }, goal, 1).SetTarget(*b);
//   - a text's fade: Tweens::To<float>(world, [t] { return t->alpha(); },
//                        [t](const float& a) { t->SetAlpha(a); }, 0, 0.3f).SetTarget(*t);
//   - a UI rectangle's turn: the same with its angle in degrees.
//
// The world's TweenSystem is made on first use.

#include <memory>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/ValueTween.h"

namespace isle {

enum class LookAxes {
    All,           // face the point fully, pitching up or down as needed
    VerticalOnly,  // turn about the up axis only: pitch and roll stay as they are
};

struct Tweens {
    // Position in world space, or relative to the parent.
    static Tween Move(Transform& node, const glm::vec3& position, float duration);
    static Tween MoveLocal(Transform& node, const glm::vec3& position, float duration);
    // Rotation to Euler angles in degrees (or a quaternion), the short way round.
    static Tween Rotate(Transform& node, const glm::vec3& eulerDegrees, float duration);
    static Tween RotateLocal(Transform& node, const glm::vec3& eulerDegrees, float duration);
    static Tween RotateQuaternion(Transform& node, const glm::quat& rotation, float duration);
    // A turn that ends facing `point` (where the point is when the tween begins).
    static Tween LookAt(Transform& node, const glm::vec3& point, float duration, LookAxes axes = LookAxes::All,
                        const glm::vec3& up = {0, 1, 0});
    // Local scale to `scale` on every axis, or to a vector.
    static Tween Scale(Transform& node, float scale, float duration);
    static Tween Scale(Transform& node, const glm::vec3& scale, float duration);
    // Shakes the local rotation by up to `punchDegrees` (Euler, about the
    // node's own axes) and returns exactly to where it was; linear by default
    // because the punch's own shape carries the feel (see Punch.h).
    static Tween PunchRotation(Transform& node, const glm::vec3& punchDegrees, float duration, int vibrato = 10,
                               float elasticity = 1);

    // Any value of type float, glm::vec2/3/4 or glm::quat, through a getter
    // and a setter that must stay valid while the tween lives: name their
    // target with SetTarget/SetOwner, or kill the tween before they go.
    template <class T>
    static Tween To(World& world, std::function<T()> get, std::function<void(const T&)> set, const T& end,
                    float duration) {
        return Start(world, std::make_shared<ValueTween<T>>(std::move(get), std::move(set), end, duration), nullptr);
    }

    // Ends every tween that targets `target` (see Tween::Kill); returns how many.
    static int Kill(GameObject& target, bool complete = false) { return Kill(target.world(), target, complete); }
    static int Kill(Component& target, bool complete = false) { return Kill(target.world(), target, complete); }
    static int Kill(World& world, const Anchored& target, bool complete = false);
    static bool IsTweening(GameObject& target);
    static bool IsTweening(Component& target);

    // Hands `tween` to the world's system, targeting `target` when given;
    static Tween Start(World& world, std::shared_ptr<TweenCore> tween, const Anchored* target);
};

}  // namespace isle
