#pragma once
// Stateless helpers shared by bots and breakables: nearest-object searches
// (over the colliders in a sphere, or over a given list), child listing, a
// smooth turn toward a point and routines that move a number over time.
// Every search keeps the first candidate met on a tie (strictly smaller wins).

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/bodies/Collider.h"
#include "platform/bodies/PhysicsScene.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/World.h"

namespace isle {

class BlockRenderer;
class MeshRenderer;
struct Material;

class QVTool {
public:
    using Curve = std::function<float(float)>;

    // Nearest object with `tag` among the colliders touching the sphere.
    static GameObject* FindClosestTransform(World& world, const std::string& tag, const glm::vec3& origin,
                                            float distance);
    // The same around `transform`, keeping only what is not behind it (abeam counts).
    static GameObject* FindNearestForwardTarget(const std::string& tag, const Transform& transform, float distance);
    // Nearest T found on a collider's own object (not its parents or children).
    template <class T>
    static T* FindClosestComponent(World& world, const glm::vec3& origin, float distance) {
        T* best = nullptr;
        float bestDistance = std::numeric_limits<float>::infinity();
        for (Collider* c : PhysicsScene::Of(world).OverlapSphere(origin, distance)) {
            T* candidate = c->gameObject().GetComponent<T>();
            if (!candidate) continue;
            float d = glm::distance(c->transform().position(), origin);
            if (d < bestDistance) {
                bestDistance = d;
                best = candidate;
            }
        }
        return best;
    }
    static GameObject* GetClosestTransform(const std::vector<GameObject*>& transforms, const glm::vec3& position);
    // Nearest live entry of `components`, skipping `toIgnore`.
    template <class T, class List>
    static T* GetClosestComponent(const List& components, const glm::vec3& position, const T* toIgnore) {
        T* best = nullptr;
        float bestDistance = std::numeric_limits<float>::infinity();
        for (const auto& entry : components) {
            T* c = ToPointer(entry);
            if (!c || c == toIgnore) continue;
            float d = glm::distance(c->transform().position(), position);
            if (d < bestDistance) {
                bestDistance = d;
                best = c;
            }
        }
        return best;
    }
    // The direct children's objects, in child order.
    static std::vector<GameObject*> GetChildObjects(const Transform& container);
    // Turns `origin` toward `target` by at most speed (degrees per second) times
    // this frame's duration, along the shortest arc. No direction, no turn.
    static void Turn(Transform& origin, const glm::vec3& target, float speed);
    // Routines for StartRoutine: `callback` gets the value moving from `start`
    // to `target` over `duration` seconds of game time, one call per frame,
    // the last with exactly `target`. Nothing is called when duration <= 0.
    static RoutineStep MoveValue(World& world, std::function<void(float)> callback, float start, float target,
                                 float duration);
    static RoutineStep MoveValue(World& world, std::function<void(float)> callback, Curve curve, float start,
                                 float target, float duration);
    // Makes the renderer's own materials see-through, tinted `color` (its
    // alpha is the opacity): fade mode, blending, no depth writes, the
    // transparent queue. One way only; other objects' materials are untouched.
    static void SetRendererColor(MeshRenderer& renderer, const glm::vec4& color);
    // The same switch for a block of the island. A block drawn by its look
    // alone has no material yet: it is given one first, so that it too can
    // turn see-through.
    static void SetRendererColor(BlockRenderer& renderer, const glm::vec4& color);

private:
    static void SetMaterialsColor(std::vector<Material>& materials, const glm::vec4& color);
    template <class T>
    static T* ToPointer(T* p) {
        return p;
    }
    template <class T>
    static T* ToPointer(const Ref<T>& r) {
        return r.get();
    }
};

}  // namespace isle
