// PhysicsWorld: colliders.

#include <algorithm>
#include <string>

#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/bullet/BulletConvert.h"
#include "platform/physics/bullet/WorldImpl.h"

namespace isle::physics {

using namespace detail;

namespace {

// An out-of-range layer falls back to 0 instead of failing the call. The queries shift their mask
// right by this value, so a stored layer must stay within 0..31: layer 5 is matched by mask 0x20,
// while 32 is stored as 0.
int CheckLayer(int layer) {
    if (IsValidLayer(layer)) return layer;
    log::Warn("physics: collider layer " + std::to_string(layer) + " is outside 0..31; using 0");
    return 0;
}

}  // namespace

ColliderHandle PhysicsWorld::CreateCollider(const ColliderDesc& desc) {
    Impl& w = *impl_;
    uint32_t bodyIndex = kNone;
    if (!desc.body.IsNull()) {
        // A stale body handle fails before a slot is taken, so the free list and live count stay
        // as they were.
        if (!w.Body(desc.body, "CreateCollider")) return ColliderHandle{};
        bodyIndex = desc.body.index;
    }
    uint32_t ci;
    // The slot freed last is reused first. Its generation was already raised by DestroyCollider,
    // so handles to the previous occupant don't match the new one.
    if (!w.freeColliders.empty()) {
        ci = w.freeColliders.back();
        w.freeColliders.pop_back();
    } else {
        ci = static_cast<uint32_t>(w.colliders.size());
        w.colliders.emplace_back();
    }
    ColliderRec& c = w.colliders[ci];
    c.alive = true;
    // Slots are reused but serials keep rising, so age is read from the serial. If slot 2 is
    // refilled after slot 5, it sorts after slot 5 in OverlapSphere and loses an equal-distance
    // tie in Raycast.
    c.serial = w.nextSerial++;
    c.shape = CheckShape(desc.shape);
    c.framePosition = CheckVector(desc.position, glm::vec3(0.0f), "collider position");
    c.frameRotation = CheckRotation(desc.rotation, "collider rotation");
    c.trigger = desc.isTrigger;
    c.enabled = desc.enabled;
    c.friction = CheckNonNegative(desc.friction, 0.6f, "collider friction");
    c.bounciness = CheckNonNegative(desc.bounciness, 0.0f, "collider bounciness");
    c.layer = CheckLayer(desc.layer);
    c.userData = desc.userData;
    c.body = bodyIndex;
    c.btShape = MakeBulletShape(c.shape);
    c.inWorld = false;
    if (bodyIndex != kNone) w.bodies[bodyIndex].colliders.push_back(ci);
    w.Insert(ci);
    ++w.liveColliders;
    return w.ColliderHandleOf(ci);
}

void PhysicsWorld::DestroyCollider(ColliderHandle h) {
    Impl& w = *impl_;
    ColliderRec* c = w.Collider(h, "DestroyCollider");
    if (!c) return;
    const uint32_t ci = h.index;
    // Pairs and world presence go first, while the record still has its body, object and shape.
    w.DropPairs(ci);
    w.Remove(ci);
    if (c->body != kNone) std::erase(w.bodies[c->body].colliders, ci);
    c->body = kNone;
    // The object goes before the shape, because a Bullet collision object keeps a plain pointer to
    // a shape it doesn't own.
    c->object.reset();
    c->btShape.reset();
    c->alive = false;
    // Raising the generation makes every handle to this collider stale. Generation 0 means null,
    // so 0xFFFFFFFF wraps to 1.
    if (++c->generation == 0) c->generation = 1;
    w.freeColliders.push_back(ci);
    --w.liveColliders;
}

bool PhysicsWorld::IsValid(ColliderHandle h) const { return impl_->Collider(h, nullptr) != nullptr; }

void PhysicsWorld::SetColliderEnabled(ColliderHandle h, bool enabled) {
    Impl& w = *impl_;
    ColliderRec* c = w.Collider(h, "SetColliderEnabled");
    // Asking for the current state stops here, so a collider is not inserted or removed twice.
    if (!c || c->enabled == enabled) return;
    c->enabled = enabled;
    if (enabled) {
        w.Insert(h.index);
    } else {
        w.DropPairs(h.index);
        w.Remove(h.index);
    }
}

bool PhysicsWorld::IsColliderEnabled(ColliderHandle h) const {
    const ColliderRec* c = impl_->Collider(h, "IsColliderEnabled");
    return c && c->enabled;
}

uint64_t PhysicsWorld::CreationOrder(ColliderHandle h) const {
    const ColliderRec* c = impl_->Collider(h, "CreationOrder");
    return c ? c->serial : 0;
}

void PhysicsWorld::SetTrigger(ColliderHandle h, bool isTrigger) {
    Impl& w = *impl_;
    ColliderRec* c = w.Collider(h, "SetTrigger");
    if (!c || c->trigger == isTrigger) return;
    // The pairs are dropped as well, since trigger and solid contacts raise different events.
    // Remove then runs with the old flag and Insert with the new one.
    w.DropPairs(h.index);
    w.Remove(h.index);
    c->trigger = isTrigger;
    w.Insert(h.index);
}

bool PhysicsWorld::IsTrigger(ColliderHandle h) const {
    const ColliderRec* c = impl_->Collider(h, "IsTrigger");
    return c && c->trigger;
}

void PhysicsWorld::SetFriction(ColliderHandle h, float friction) {
    ColliderRec* c = impl_->Collider(h, "SetFriction");
    // The current value is handed over as the fallback, so a refused number leaves the friction
    // unchanged.
    if (!c) return;
    // Contact points read it from the record every step.
    c->friction = CheckNonNegative(friction, c->friction, "collider friction");
    // A body's solid colliders are represented by the body's object, so this pointer can be null.
    if (c->object) c->object->setFriction(c->friction);
}

float PhysicsWorld::Friction(ColliderHandle h) const {
    const ColliderRec* c = impl_->Collider(h, "Friction");
    return c ? c->friction : 0.0f;
}

void PhysicsWorld::SetBounciness(ColliderHandle h, float bounciness) {
    ColliderRec* c = impl_->Collider(h, "SetBounciness");
    if (!c) return;
    c->bounciness = CheckNonNegative(bounciness, c->bounciness, "collider bounciness");
    if (c->object) c->object->setRestitution(c->bounciness);
}

float PhysicsWorld::Bounciness(ColliderHandle h) const {
    const ColliderRec* c = impl_->Collider(h, "Bounciness");
    return c ? c->bounciness : 0.0f;
}

void PhysicsWorld::SetColliderLayer(ColliderHandle h, int layer) {
    Impl& w = *impl_;
    ColliderRec* c = w.Collider(h, "SetColliderLayer");
    if (!c) return;
    const int checked = CheckLayer(layer);
    // Compared after the check: layer 40 on a collider already in layer 0 warns but causes no
    // re-insert.
    if (checked == c->layer) return;
    w.Remove(h.index);
    c->layer = checked;
    w.Insert(h.index);
}

int PhysicsWorld::ColliderLayer(ColliderHandle h) const {
    const ColliderRec* c = impl_->Collider(h, "ColliderLayer");
    return c ? c->layer : 0;
}

void PhysicsWorld::SetUserData(ColliderHandle h, uint64_t userData) {
    ColliderRec* c = impl_->Collider(h, "SetUserData");
    // Queries read this when they run; a RaycastHit already returned keeps the old value.
    if (c) c->userData = userData;
}

uint64_t PhysicsWorld::UserData(ColliderHandle h) const {
    const ColliderRec* c = impl_->Collider(h, "UserData");
    return c ? c->userData : 0;
}

void PhysicsWorld::SetColliderShape(ColliderHandle h, const ColliderShape& shape) {
    Impl& w = *impl_;
    ColliderRec* c = w.Collider(h, "SetColliderShape");
    if (!c) return;
    w.Remove(h.index);  // nothing in Bullet may point at the old shape past here
    c->shape = CheckShape(shape);
    // Built from the stored, checked shape, so Bullet and Shape() describe the same geometry.
    c->btShape = MakeBulletShape(c->shape);
    w.Insert(h.index);
}

ColliderShape PhysicsWorld::Shape(ColliderHandle h) const {
    const ColliderRec* c = impl_->Collider(h, "Shape");
    return c ? c->shape : ColliderShape{};
}

BodyHandle PhysicsWorld::ColliderBody(ColliderHandle h) const {
    const ColliderRec* c = impl_->Collider(h, "ColliderBody");
    // Static and stale colliders both give a null body; IsValid tells them apart.
    if (!c || c->body == kNone) return BodyHandle{};
    return impl_->BodyHandleOf(c->body);
}

// The pose is taken as given, not derived from the old place. Detaching with (1,0,0) from an
// unrotated body at (10,0,0) puts the frame at world (1,0,0), not (11,0,0).
void PhysicsWorld::AttachCollider(ColliderHandle h, BodyHandle body, glm::vec3 position, glm::quat rotation) {
    Impl& w = *impl_;
    ColliderRec* c = w.Collider(h, "AttachCollider");
    if (!c) return;
    if (!body.IsNull() && !w.Body(body, "AttachCollider")) return;
    const uint32_t ci = h.index;
    w.Remove(ci);
    // Erasing before the push below keeps one entry per collider, even when it is attached to the
    // same body again.
    if (c->body != kNone) std::erase(w.bodies[c->body].colliders, ci);
    c->body = body.IsNull() ? kNone : body.index;
    c->framePosition = CheckVector(position, glm::vec3(0.0f), "collider position");
    c->frameRotation = CheckRotation(rotation, "collider rotation");
    if (c->body != kNone) w.bodies[c->body].colliders.push_back(ci);
    w.Insert(ci);
}

void PhysicsWorld::SetStaticPose(ColliderHandle h, glm::vec3 position, glm::quat rotation) {
    Impl& w = *impl_;
    ColliderRec* c = w.Collider(h, "SetStaticPose");
    if (!c) return;
    if (c->body != kNone) {
        log::Warn("physics: SetStaticPose: the collider belongs to a body; use SetLocalPose or move the body");
        return;
    }
    const glm::vec3 p = CheckVector(position, c->framePosition, "collider position");
    const glm::quat q = CheckRotation(rotation, "collider rotation");
    // Outside the world there is nothing to move or wake, so only the record changes.
    if (!c->inWorld || !c->object) {
        c->framePosition = p;
        c->frameRotation = q;
        return;
    }
    // Moved in place (no re-insert), waking sleepers at both ends of the move.
    btCollisionObject& o = *c->object;
    w.WakeBodiesTouching(o);
    // Unfiled under the old pose and filed again under the new one, so the grid that AnySphere
    // asks first follows the move.
    w.UnfileStatic(h.index);
    c->framePosition = p;
    c->frameRotation = q;
    // Bullet's object sits at the shape's middle, not the frame's origin. With p = (10,0,0), a 90
    // degree turn about y and centre (1,0,0), it lands at (10,0,-1).
    o.setWorldTransform(ToBt(p, q) * btTransform(btQuaternion::getIdentity(), ToBt(c->shape.center)));
    // Setting the transform leaves the broadphase bounds alone; without this, a ray cast before
    // the next step would seek candidates at the old place.
    w.world.updateSingleAabb(&o);
    w.FileStatic(h.index);
    w.WakeBodiesTouching(o);
}

void PhysicsWorld::SetLocalPose(ColliderHandle h, glm::vec3 position, glm::quat rotation) {
    Impl& w = *impl_;
    ColliderRec* c = w.Collider(h, "SetLocalPose");
    if (!c) return;
    if (c->body == kNone) {
        log::Warn("physics: SetLocalPose: the collider is static; use SetStaticPose");
        return;
    }
    // Re-inserted, not moved in place: the body's centre of mass depends on where its solid
    // colliders sit.
    w.Remove(h.index);
    c->framePosition = CheckVector(position, c->framePosition, "collider position");
    c->frameRotation = CheckRotation(rotation, "collider rotation");
    w.Insert(h.index);
}

WorldShape PhysicsWorld::ColliderWorldShape(ColliderHandle h) const {
    if (!impl_->Collider(h, "ColliderWorldShape")) return WorldShape{};
    return impl_->PlacedShape(h.index);
}

glm::vec3 PhysicsWorld::ClosestPoint(ColliderHandle h, glm::vec3 point) const {
    // A stale handle returns the query point itself, so a distance measured from it is 0, as if
    // touching.
    if (!impl_->Collider(h, "ClosestPoint")) return point;
    // The qualifier is needed because the member of the same name hides the free function.
    return physics::ClosestPoint(impl_->PlacedShape(h.index), point);
}

}  // namespace isle::physics
