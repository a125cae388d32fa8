/*
 * Finds nearby objects, turns a transform toward a point, moves numbers over time and makes
 * materials see-through. The searches share one pattern: filter the candidates, keep the smallest
 * distance so far, and return null when nothing passes. Both MoveValue forms go through MakeMover,
 * whose ValueMover carries the state from frame to frame. Both SetRendererColor forms end in
 * SetMaterialsColor.
 */
#include "foundation/QVTool.h"

#include <cmath>

#include "platform/view/BlockRenderer.h"
#include "platform/view/MeshRenderer.h"

namespace isle {

GameObject* QVTool::FindClosestTransform(World& world, const std::string& tag, const glm::vec3& origin,
                                         float distance) {
    GameObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (Collider* c : PhysicsScene::Of(world).OverlapSphere(origin, distance)) {
        GameObject& o = c->gameObject();
        if (!o.CompareTag(tag)) continue;
        // Measured to the object's position, not to the collider's surface, so a large object that
        // touches the sphere can be farther away than `distance`.
        float d = glm::distance(o.transform().position(), origin);
        if (d < bestDistance) {
            bestDistance = d;
            best = &o;
        }
    }
    return best;
}

GameObject* QVTool::FindNearestForwardTarget(const std::string& tag, const Transform& transform, float distance) {
    glm::vec3 origin = transform.position();
    glm::vec3 forward = transform.forward();
    GameObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (Collider* c : PhysicsScene::Of(transform.gameObject().world()).OverlapSphere(origin, distance)) {
        GameObject& o = c->gameObject();
        if (!o.CompareTag(tag)) continue;
        // The sign of the dot product with forward tells front from back: straight ahead gives 1,
        // abeam 0, straight behind -1.
        glm::vec3 offset = o.transform().position() - origin;
        float d = glm::length(offset);
        // A candidate at the very origin has no direction; it is not behind.
        if (d > 0 && glm::dot(offset / d, forward) < 0) continue;
        if (d < bestDistance) {
            bestDistance = d;
            best = &o;
        }
    }
    return best;
}

GameObject* QVTool::GetClosestTransform(const std::vector<GameObject*>& transforms, const glm::vec3& position) {
    GameObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (GameObject* o : transforms) {
        // Null entries are allowed; an empty or all-null list gives null.
        if (!o) continue;
        float d = glm::distance(o->transform().position(), position);
        if (d < bestDistance) {
            bestDistance = d;
            best = o;
        }
    }
    return best;
}

std::vector<GameObject*> QVTool::GetChildObjects(const Transform& container) {
    std::vector<GameObject*> out;
    out.reserve(container.childCount());
    for (Transform* child : container.children()) out.push_back(&child->gameObject());
    return out;
}

void QVTool::Turn(Transform& origin, const glm::vec3& target, float speed) {
    glm::vec3 dir = target - origin.position();
    // A target closer than about a millionth of a unit is skipped, because normalizing a zero
    // vector would give no valid direction.
    if (glm::dot(dir, dir) < 1e-12f) return;
    glm::quat from = origin.rotation();
    glm::quat to = Transform::LookRotation(glm::normalize(dir));
    // The dot product of two unit quaternions is the cosine of half the angle between them. The
    // absolute value is needed because q and -q are the same rotation; the min below keeps
    // rounding above 1 from making acos return NaN.
    float cosHalf = std::abs(glm::dot(from, to));
    float angle = glm::degrees(2.0f * std::acos(std::min(cosHalf, 1.0f)));
    float maxStep = speed * origin.gameObject().world().time().deltaTime;
    // Within one step the exact target is set, which also keeps a near-zero angle out of the
    // division below. At speed 90 and a frame of 0.02 s, maxStep is 1.8 degrees; with 45 degrees
    // left, slerp gets 0.04.
    if (angle <= maxStep || angle < 1e-4f) {
        origin.SetRotation(to);
        return;
    }
    // slerp takes the shortest arc; stop at maxStep degrees of it.
    origin.SetRotation(glm::slerp(from, to, maxStep / angle));
}

namespace {

// State of one move. It holds the world by reference, so the world must outlive the routine.
struct ValueMover {
    World& world;
    std::function<void(float)> callback;
    std::function<float(float)> curve;  // empty: no easing
    float start, target, remaining, value, span, rate;

    Wait Step() {
        // Tested before the step, so the frame that uses up the time still reports its value. From
        // 0 to 10 over 1 s with frames of 0.4 s, the calls get 4, 8 and 10, then the routine ends.
        if (remaining <= 0) return Wait::Done();
        float dt = world.time().deltaTime;
        float stepSize = rate * dt;
        // The rate has no sign, so the direction is chosen here; min and max stop a long frame
        // from passing the target.
        value = target > value ? std::min(value + stepSize, target) : std::max(value - stepSize, target);
        if (curve) {
            // Fraction of the way covered, 0 to 1; equal start and target count as arrived. The
            // curve's result is not clamped, so it may overshoot, and the move ends on `target`
            // only if curve(1) is 1.
            float f = span > 0 ? std::abs(value - start) / span : 1.0f;
            callback(start + (target - start) * curve(f));
        } else {
            callback(value);
        }
        remaining -= dt;
        return Wait::NextFrame();
    }
};

RoutineStep MakeMover(World& world, std::function<void(float)> callback, std::function<float(float)> curve, float start,
                      float target, float duration) {
    float span = std::abs(start - target);
    // Shared ownership lets copies of the returned step advance the same move. A finished step
    // stays finished, so a repeat needs a new one.
    auto mover = std::make_shared<ValueMover>(ValueMover{world, std::move(callback), std::move(curve), start, target,
                                                         duration, start, span, duration > 0 ? span / duration : 0});
    return [mover] { return mover->Step(); };
}

}  // namespace

RoutineStep QVTool::MoveValue(World& world, std::function<void(float)> callback, float start, float target,
                              float duration) {
    return MakeMover(world, std::move(callback), {}, start, target, duration);
}

RoutineStep QVTool::MoveValue(World& world, std::function<void(float)> callback, Curve curve, float start,
                              float target, float duration) {
    return MakeMover(world, std::move(callback), std::move(curve), start, target, duration);
}

void QVTool::SetRendererColor(MeshRenderer& renderer, const glm::vec4& color) {
    SetMaterialsColor(renderer.materials, color);
}

void QVTool::SetRendererColor(BlockRenderer& renderer, const glm::vec4& color) {
    if (renderer.materials.empty()) renderer.materials.emplace_back();
    SetMaterialsColor(renderer.materials, color);
    renderer.Refresh();
}

void QVTool::SetMaterialsColor(std::vector<Material>& materials, const glm::vec4& color) {
    // An empty list is left empty, which is why the block overload adds a material first.
    for (Material& m : materials) {
        m.SetFloat("_Mode", 2);      // fade
        // With these two factors, an alpha of 0.25 shows a quarter of the material over three
        // quarters of what is behind it.
        m.SetInt("_SrcBlend", 5);    // source alpha
        m.SetInt("_DstBlend", 10);   // one minus source alpha
        m.SetInt("_ZWrite", 0);
        // Of the three alpha keywords only blending stays on.
        m.DisableKeyword("_ALPHATEST_ON");
        m.EnableKeyword("_ALPHABLEND_ON");
        m.DisableKeyword("_ALPHAPREMULTIPLY_ON");
        m.renderQueue = Material::kQueueTransparent;
        m.SetColor(Material::kMainColor, color);
    }
}

}  // namespace isle
