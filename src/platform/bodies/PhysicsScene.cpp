#include "platform/bodies/PhysicsScene.h"

#include <algorithm>

#include "platform/bodies/Collider.h"
#include "platform/bodies/Rigidbody.h"

namespace isle {
namespace {

// User data: slot index in the low half, the slot's generation in the high
// half, so a late event about a destroyed collider never names its successor.
uint64_t MakeSlot(uint32_t index, uint32_t generation) { return (uint64_t(generation) << 32) | index; }

// `hit` is read for CollisionEnter only.
void DeliverTo(GameObject& receiver, physics::ContactEventType type, Collider& other, const Collision& hit) {
    if (!receiver.activeInHierarchy()) return;
    // Indices: a callback may add components.
    for (size_t i = 0; i < receiver.components().size(); ++i) {
        Component& c = *receiver.components()[i];
        if (!c.awoken()) continue;
        switch (type) {
            case physics::ContactEventType::TriggerEnter: c.OnTriggerEnter(other); break;
            case physics::ContactEventType::TriggerExit: c.OnTriggerExit(other); break;
            case physics::ContactEventType::CollisionEnter: c.OnCollisionEnter(hit); break;
        }
    }
}

}  // namespace

void PhysicsScene::Register(Collider& c) {
    uint32_t index;
    if (!freeSlots_.empty()) {
        index = uint32_t(freeSlots_.back());
        freeSlots_.pop_back();
    } else {
        index = uint32_t(colliders_.size());
        colliders_.emplace_back();
        seen_.emplace_back();
        generations_.push_back(0);
    }
    ++generations_[index];
    colliders_[index] = &c;
    seen_[index] = Seen{&c.gameObject(), 0, -1};
    c.slot_ = MakeSlot(index, generations_[index]);
}

void PhysicsScene::Unregister(Collider& c) {
    auto index = uint32_t(c.slot_ & 0xFFFFFFFFu);
    if (c.slot_ == 0 || index >= colliders_.size() || colliders_[index].get() != &c) return;
    colliders_[index].reset();
    seen_[index] = Seen{};
    freeSlots_.push_back(index);
    c.slot_ = 0;
}

void PhysicsScene::Recheck(const Collider& c) {
    auto index = uint32_t(c.slot_ & 0xFFFFFFFFu);
    if (c.slot_ != 0 && index < colliders_.size() && colliders_[index].get() == &c) seen_[index].version = 0;
}

Collider* PhysicsScene::ColliderAt(uint64_t slot) const {
    auto index = uint32_t(slot & 0xFFFFFFFFu);
    auto generation = uint32_t(slot >> 32);
    if (index >= colliders_.size() || generations_[index] != generation) return nullptr;
    return colliders_[index].get();
}

void PhysicsScene::Register(Rigidbody& b) { bodies_.emplace_back(&b); }

void PhysicsScene::Unregister(Rigidbody& b) {
    std::erase_if(bodies_, [&](const Ref<Rigidbody>& r) { return !r || r.get() == &b; });
}

// A transform's world pose, and whether it differs from the one last seen.
// Nothing is computed while the transform's world version is the one seen
// then: most of the scene (every block of the map) never moves. A pose with a
// NaN never compares equal, so it is never remembered as seen.
template <class T>
bool PhysicsScene::TakeMovedPose(const Transform& t, T& seen, glm::vec3& p, glm::quat& q) {
    if (seen.lastVersion_ != 0 && seen.lastVersion_ == t.worldVersion()) return false;
    p = t.position();  // first: a clean transform counts every later change in its version
    q = t.rotation();
    const bool moved = p != seen.lastPosition_ || q != seen.lastRotation_;
    seen.lastVersion_ = p == p && q == q ? t.worldVersion() : 0;
    return moved;
}

// After writing a pose onto a transform: what it now reports counts as seen.
template <class T>
void PhysicsScene::RememberPose(const Transform& t, T& seen) {
    seen.lastPosition_ = t.position();
    seen.lastRotation_ = t.rotation();
    seen.lastVersion_ = seen.lastPosition_ == seen.lastPosition_ && seen.lastRotation_ == seen.lastRotation_
                            ? t.worldVersion()
                            : 0;
}

void PhysicsScene::PushTransforms() {
    glm::vec3 p;
    glm::quat q;
    for (auto& ref : bodies_) {
        Rigidbody* b = ref.get();
        if (!b || !b->isActiveAndEnabled()) continue;
        if (TakeMovedPose(b->transform(), *b, p, q)) {
            backend_.SetPose(b->handle_, p, q);
            b->lastPosition_ = p;
            b->lastRotation_ = q;
        }
    }
    // The common case first, cheaply: nothing to tell, active or not. Only
    // the packed copy is read, and the object's version and layer.
    const size_t count = seen_.size();
    for (size_t i = 0; i < count; ++i) {
        Seen& seen = seen_[i];
        if (!seen.object) continue;
        const uint32_t version = seen.object->transform().worldVersion();
        if (seen.version == version && seen.layer == seen.object->layer()) continue;
        Collider* c = colliders_[i].get();
        if (!c) continue;
        if (!c->isActiveAndEnabled()) {
            // Out of the simulation: nothing to tell until it comes back, and
            // OnEnable asks for a look then.
            seen.version = version;
            seen.layer = seen.object->layer();
            continue;
        }
        PushCollider(*c);
        // A static collider is settled once its pose was taken; one on a body
        // moves with the body and only its layer is watched.
        seen.layer = c->layer_;
        seen.version = c->static_ ? c->lastVersion_ : version;
    }
}

void PhysicsScene::PushCollider(Collider& c) {
    const GameObject& o = c.gameObject();
    const bool resting = c.lastVersion_ != 0 && c.lastVersion_ == o.transform().worldVersion();
    if (o.layer() == c.layer_ && (!c.static_ || resting)) return;
    if (!c.isActiveAndEnabled()) return;
    if (o.layer() != c.layer_) {
        c.layer_ = o.layer();
        backend_.SetColliderLayer(c.handle_, c.layer_);
    }
    if (!c.static_) return;
    glm::vec3 p;
    glm::quat q;
    if (TakeMovedPose(c.transform(), c, p, q)) {
        backend_.SetStaticPose(c.handle_, p, q);
        c.lastPosition_ = p;
        c.lastRotation_ = q;
    }
}

void PhysicsScene::PullTransforms() {
    for (auto& ref : bodies_) {
        Rigidbody* b = ref.get();
        if (!b || !b->isActiveAndEnabled() || b->isKinematic) continue;
        Transform& t = b->transform();
        const glm::vec3 p = backend_.Position(b->handle_);
        const glm::quat q = backend_.Rotation(b->handle_);
        // Nothing wrote to the transform since the same pose went onto it: a
        // body at rest. (A NaN never compares equal, so it is written again.)
        if (b->pulledVersion_ == t.worldVersion() && p == b->pulledPosition_ && q == b->pulledRotation_) continue;
        t.SetPositionAndRotation(p, q);
        // Remember what the transform reports, so only real writes count as moves.
        RememberPose(t, *b);
        b->pulledPosition_ = p;
        b->pulledRotation_ = q;
        b->pulledVersion_ = t.worldVersion();
    }
}

void PhysicsScene::Deliver(const physics::ContactEvent& e) {
    Ref<Collider> a = ColliderAt(e.userDataA);
    Ref<Collider> b = ColliderAt(e.userDataB);
    if (!a || !b) return;  // one side is gone: nobody is left to tell
    auto each = [&](Collider& self, Collider& other, float sign) {
        GameObject& own = self.gameObject();
        Rigidbody* rb = self.attachedRigidbody();
        GameObject* bodyObject = rb && &rb->gameObject() != &own ? &rb->gameObject() : nullptr;
        Collision hit;
        if (e.type == physics::ContactEventType::CollisionEnter)
            hit = Collision{&other, other.attachedRigidbody(), e.point, -sign * e.normal, sign * e.relativeVelocity};
        DeliverTo(own, e.type, other, hit);
        if (bodyObject) DeliverTo(*bodyObject, e.type, other, hit);
    };
    each(*a, *b, 1.0f);
    if (a && b) each(*b, *a, -1.0f);
}

void PhysicsScene::PhysicsStep(float dt) {
    PushTransforms();
    backend_.Step(dt);
    PullTransforms();
    // A copy: callbacks may change the world (never step it), and the
    // backend's list is only promised until the next step.
    events_.assign(backend_.Events().begin(), backend_.Events().end());
    for (const auto& e : events_) Deliver(e);
}

std::vector<Collider*> PhysicsScene::OverlapSphere(const glm::vec3& center, float radius, uint32_t mask) const {
    std::vector<Collider*> out;
    backend_.OverlapSphere(center, radius, mask, found_);
    out.reserve(found_.size());
    for (physics::ColliderHandle h : found_)
        if (Collider* c = ColliderAt(backend_.UserData(h))) out.push_back(c);
    return out;
}

bool PhysicsScene::CheckSphere(const glm::vec3& center, float radius, uint32_t mask) const {
    return backend_.CheckSphere(center, radius, mask);
}

bool PhysicsScene::AnyOverlap(const glm::vec3& center, float radius, ColliderTest accept, uint32_t mask) const {
    return backend_.AnySphere(center, radius, mask, [&](physics::ColliderHandle, uint64_t slot) {
        Collider* c = ColliderAt(slot);
        return c && accept(*c);
    });
}

Collider* PhysicsScene::FirstOverlap(const glm::vec3& center, float radius, ColliderTest accept,
                                     uint32_t mask) const {
    const physics::ColliderHandle h = backend_.FirstSphere(center, radius, mask, [&](physics::ColliderHandle, uint64_t slot) {
        Collider* c = ColliderAt(slot);
        return c && accept(*c);
    });
    return h.IsNull() ? nullptr : ColliderAt(backend_.UserData(h));
}

std::optional<RaycastHit> PhysicsScene::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                                uint32_t mask) const {
    if (glm::dot(direction, direction) == 0) return std::nullopt;
    auto hit = backend_.Raycast(origin, direction, maxDistance, mask);
    if (!hit) return std::nullopt;
    Collider* c = ColliderAt(hit->userData);
    if (!c) return std::nullopt;
    return RaycastHit{c, hit->point, hit->normal, hit->distance};
}

}  // namespace isle
