// Bullet-side plumbing of PhysicsWorld: construction, the hooks inside Bullet's
// step, and how colliders and bodies go in and out of Bullet's world.

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "platform/core/Log.h"
#include "platform/physics/bullet/BulletConvert.h"
#include "platform/physics/bullet/WorldImpl.h"

namespace isle::physics {
namespace detail {

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    const bool groups = (proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) != 0 &&
                        (proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask) != 0;
    if (!groups) return false;
    return owner_.ObjectsInteract(static_cast<const btCollisionObject*>(proxy0->m_clientObject),
                                  static_cast<const btCollisionObject*>(proxy1->m_clientObject));
}

bool Dispatcher::needsResponse(const btCollisionObject* body0, const btCollisionObject* body1) {
    return btCollisionDispatcher::needsResponse(body0, body1) && owner_.ObjectsInteract(body0, body1);
}

void DynamicsWorld::performDiscreteCollisionDetection() {
    owner_.ClearSensorManifolds();
    btDiscreteDynamicsWorld::performDiscreteCollisionDetection();
}

void DynamicsWorld::solveConstraints(btContactSolverInfo& solverInfo) {
    owner_.ApplyMaterials();
    btDiscreteDynamicsWorld::solveConstraints(solverInfo);
}

void DynamicsWorld::addCollisionObject(btCollisionObject* object, int group, int mask) {
    btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
    if (!object->isStaticObject() && !moversStale_) {
        // Added at the end of the list, so after every mover already known.
        if (object->getWorldArrayIndex() == m_collisionObjects.size() - 1) {
            movers_.push_back(object);
        } else {
            moversStale_ = true;
        }
    }
}

void DynamicsWorld::removeCollisionObject(btCollisionObject* object) {
    moversStale_ = true;
    btDiscreteDynamicsWorld::removeCollisionObject(object);
}

void DynamicsWorld::removeRigidBody(btRigidBody* body) {
    moversStale_ = true;
    btDiscreteDynamicsWorld::removeRigidBody(body);
}

const std::vector<btCollisionObject*>& DynamicsWorld::Movers() {
    auto scan = [this](std::vector<btCollisionObject*>& out) {
        out.clear();
        for (int i = 0; i < m_collisionObjects.size(); ++i)
            if (!m_collisionObjects[i]->isStaticObject()) out.push_back(m_collisionObjects[i]);
    };
    if (moversStale_) {
        scan(movers_);
        moversStale_ = false;
    }
#ifndef NDEBUG
    // Debug builds check the kept list against the world's at every use.
    std::vector<btCollisionObject*> fresh;
    scan(fresh);
    assert(fresh == movers_ && "the list of moving objects went stale");
#endif
    return movers_;
}

void DynamicsWorld::saveKinematicState(btScalar timeStep) {
    for (btCollisionObject* object : Movers()) {
        btRigidBody* body = btRigidBody::upcast(object);
        if (body && body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
            body->saveKinematicState(timeStep);
    }
}

void DynamicsWorld::updateAabbs() {
    // Static objects sleep, so Bullet's pass (never forced here) skips them too.
    for (btCollisionObject* object : Movers()) {
        if (object->isActive()) updateSingleAabb(object);
    }
}

void DynamicsWorld::calculateSimulationIslands() {
    if (m_constraints.size() > 0) {  // none are made; Bullet's own pass merges their bodies
        btDiscreteDynamicsWorld::calculateSimulationIslands();
        return;
    }
    btSimulationIslandManager& islands = *getSimulationIslandManager();
    const std::vector<btCollisionObject*>& movers = Movers();
    // Number the dynamic objects in list order, as Bullet's island manager does.
    int index = 0;
    for (btCollisionObject* object : movers) {
        if (!object->isStaticOrKinematicObject()) object->setIslandTag(index++);
        object->setCompanionId(-1);
        object->setHitFraction(btScalar(1.));
    }
    islands.initUnionFind(index);
    islands.findUnions(getDispatcher(), this);
    btUnionFind& unions = islands.getUnionFind();
    // Speculative contacts merge islands too.
    for (int i = 0; i < m_predictiveManifolds.size(); ++i) {
        const btCollisionObject* a = m_predictiveManifolds[i]->getBody0();
        const btCollisionObject* b = m_predictiveManifolds[i]->getBody1();
        if (a && !a->isStaticOrKinematicObject() && b && !b->isStaticOrKinematicObject())
            unions.unite(a->getIslandTag(), b->getIslandTag());
    }
    // Each body keeps its island; the island manager keeps each body's place in the list.
    index = 0;
    for (btCollisionObject* object : movers) {
        if (!object->isStaticOrKinematicObject()) {
            object->setIslandTag(unions.find(index));
            unions.getElement(index).m_sz = object->getWorldArrayIndex();
            object->setCompanionId(-1);
            ++index;
        } else {
            object->setIslandTag(-1);
            object->setCompanionId(-2);
        }
    }
}

bool IsFinite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

glm::vec3 CheckVector(glm::vec3 v, glm::vec3 fallback, const char* what) {
    if (IsFinite(v)) return v;
    log::Warn(std::string("physics: ") + what + " is not finite; using (" + std::to_string(fallback.x) + ", " +
              std::to_string(fallback.y) + ", " + std::to_string(fallback.z) + ")");
    return fallback;
}

glm::quat CheckRotation(glm::quat q, const char* what) {
    const float len2 = q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z;
    if (!std::isfinite(len2) || len2 < 1e-12f) {
        log::Warn(std::string("physics: ") + what + " is not a rotation (zero or not finite); using identity");
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    }
    // Callers' quaternions drift a little off unit length; Bullet needs them unit.
    return q * (1.0f / std::sqrt(len2));
}

float CheckNonNegative(float value, float fallback, const char* what) {
    if (std::isfinite(value) && value >= 0.0f) return value;
    log::Warn(std::string("physics: ") + what + " must be finite and >= 0 (got " + std::to_string(value) +
              "); using " + std::to_string(fallback));
    return fallback;
}

namespace {

constexpr float kMinExtent = 1e-3f;  // smaller shapes make Bullet's margins degenerate

float CheckExtent(float value, const char* what) {
    if (std::isfinite(value) && value >= kMinExtent) return value;
    const float fixed = std::isfinite(value) ? std::max(std::fabs(value), kMinExtent) : 1.0f;
    log::Warn(std::string("physics: collider ") + what + " " + std::to_string(value) + " is not a positive size; using " +
              std::to_string(fixed));
    return fixed;
}

float ShapeVolume(const ColliderShape& s) {
    const float pi = glm::pi<float>();
    switch (s.type) {
        case ShapeType::Box:
            return s.size.x * s.size.y * s.size.z;
        case ShapeType::Sphere:
            return 4.0f / 3.0f * pi * s.radius * s.radius * s.radius;
        case ShapeType::Capsule: {
            const float cylinder = std::max(0.0f, s.height - 2.0f * s.radius);
            return pi * s.radius * s.radius * cylinder + 4.0f / 3.0f * pi * s.radius * s.radius * s.radius;
        }
    }
    return 0.0f;
}

float SmallestHalfExtent(const ColliderShape& s) {
    if (s.type == ShapeType::Box) return 0.5f * std::min({s.size.x, s.size.y, s.size.z});
    return s.radius;
}

bool IsIdentity(glm::quat q) { return std::fabs(q.w) > 1.0f - 1e-6f; }

btTransform Translation(glm::vec3 v) { return btTransform(btQuaternion::getIdentity(), ToBt(v)); }

}  // namespace

ColliderShape CheckShape(const ColliderShape& shape) {
    ColliderShape s = shape;
    if (s.type != ShapeType::Box && s.type != ShapeType::Sphere && s.type != ShapeType::Capsule) {
        log::Warn("physics: collider shape type " + std::to_string(static_cast<int>(s.type)) +
                  " is unknown; using a box");
        s.type = ShapeType::Box;
    }
    s.center = CheckVector(s.center, glm::vec3(0.0f), "collider center");
    switch (s.type) {
        case ShapeType::Box:
            s.size = glm::vec3(CheckExtent(s.size.x, "size.x"), CheckExtent(s.size.y, "size.y"),
                               CheckExtent(s.size.z, "size.z"));
            break;
        case ShapeType::Sphere:
            s.radius = CheckExtent(s.radius, "radius");
            break;
        case ShapeType::Capsule:
            s.radius = CheckExtent(s.radius, "radius");
            s.height = CheckNonNegative(s.height, 2.0f * s.radius, "capsule height");
            break;
    }
    return s;
}

std::unique_ptr<btCollisionShape> MakeBulletShape(const ColliderShape& s) {
    switch (s.type) {
        case ShapeType::Sphere:
            return std::make_unique<btSphereShape>(s.radius);
        case ShapeType::Capsule:
            // Bullet's capsule height is the straight part between the caps.
            return std::make_unique<btCapsuleShape>(s.radius, std::max(0.0f, s.height - 2.0f * s.radius));
        case ShapeType::Box:
            break;
    }
    return std::make_unique<btBoxShape>(ToBt(s.size * 0.5f));
}

}  // namespace detail

using namespace detail;

PhysicsWorld::Impl::Impl(const WorldSettings& settings)
    : dispatcher(&config, *this),
      world(&dispatcher, &broadphase, &solver, &config, *this),
      filter(*this) {
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    // Static blocks sleep; only moving objects get their bounds refreshed.
    world.setForceUpdateAllAabbs(false);
    // Five solver passes instead of Bullet's ten: what the game stacks is a
    // few pickups high at most, and piles settle as well with five; the
    // solve is the largest share of a busy step.
    world.getSolverInfo().m_numIterations = 5;
    // The tree of objects that stay put is nearly all map blocks, which never
    // move, only come and go: rather than re-balance it a little every step,
    // it is re-balanced at once after a map is shown or hidden
    // (RebalanceFixedTree), and otherwise takes only the one pass per step
    // that Bullet always makes.
    broadphase.m_fupdates = 0;
    // A body falls asleep after half a second at rest rather than Bullet's two:
    // a broken tree's pickups land in a heap whose many contacts otherwise
    // keep being solved long after it looks settled. Bullet keeps this one
    // setting for the whole program; every world here wants the same, and it
    // is written once, so that worlds made on two threads do not race on it.
    static const bool sleepSet = (gDeactivationTime = 0.5f, true);
    (void)sleepSet;
    gravity = CheckVector(settings.gravity, glm::vec3(0.0f, -9.81f, 0.0f), "world gravity");
    world.setGravity(ToBt(gravity));
}

void PhysicsWorld::Impl::RebalanceFixedTree() {
    // A map shown enters its blocks in its own order, and a tree grown by
    // insertions alone makes every query that walks it (the figures' ground
    // probes, reach tests, rays) a few times dearer. One re-insertion pass
    // per leaf at once puts it right, where Bullet spreads such passes over
    // the following steps for good; a block or two built or broken does not
    // need it. (Bullet's top-down rebuild makes queries a little cheaper
    // still, but costs the page a kilobyte of code.)
    constexpr int kLeavesWorthARebuild = 256;
    btDbvt& fixed = broadphase.m_sets[1];
    if (std::abs(fixed.m_leaves - fixedLeavesAtRebuild) < kLeavesWorthARebuild) return;
    fixed.optimizeIncremental(fixed.m_leaves);
    broadphase.m_fixedleft = 0;
    fixedLeavesAtRebuild = fixed.m_leaves;
}

PhysicsWorld::Impl::~Impl() {
    for (BodyRec& b : bodies) {
        if (b.alive && b.rb->getBroadphaseHandle()) world.removeRigidBody(b.rb.get());
    }
    for (ColliderRec& c : colliders) {
        if (c.alive && c.object && c.object->getBroadphaseHandle()) world.removeCollisionObject(c.object.get());
    }
}

// ---- handles ----

namespace {
template <class Handle>
void WarnBadHandle(const char* caller, const char* kind, Handle h) {
    if (!caller) return;
    log::Warn(std::string("physics: ") + caller + ": " + (h.IsNull() ? "null " : "stale ") + kind +
              " handle (slot " + std::to_string(h.index) + ", generation " + std::to_string(h.generation) +
              "); ignored");
}
}  // namespace

ColliderRec* PhysicsWorld::Impl::Collider(ColliderHandle h, const char* caller) {
    return const_cast<ColliderRec*>(static_cast<const Impl*>(this)->Collider(h, caller));
}

const ColliderRec* PhysicsWorld::Impl::Collider(ColliderHandle h, const char* caller) const {
    if (h.index < colliders.size()) {
        const ColliderRec& c = colliders[h.index];
        if (c.alive && c.generation == h.generation) return &c;
    }
    WarnBadHandle(caller, "collider", h);
    return nullptr;
}

BodyRec* PhysicsWorld::Impl::Body(BodyHandle h, const char* caller) {
    return const_cast<BodyRec*>(static_cast<const Impl*>(this)->Body(h, caller));
}

const BodyRec* PhysicsWorld::Impl::Body(BodyHandle h, const char* caller) const {
    if (h.index < bodies.size()) {
        const BodyRec& b = bodies[h.index];
        if (b.alive && b.generation == h.generation) return &b;
    }
    WarnBadHandle(caller, "body", h);
    return nullptr;
}

ColliderHandle PhysicsWorld::Impl::ColliderHandleOf(uint32_t index) const {
    return ColliderHandle{index, colliders[index].generation};
}

BodyHandle PhysicsWorld::Impl::BodyHandleOf(uint32_t index) const { return BodyHandle{index, bodies[index].generation}; }

uint32_t PhysicsWorld::Impl::BodyIndexOf(const BodyRec& body) const {
    return static_cast<uint32_t>(&body - bodies.data());
}

// ---- poses ----

btTransform PhysicsWorld::Impl::BodyPose(const BodyRec& b) const {
    const btTransform& x = b.rb->getWorldTransform();
    return btTransform(x.getBasis(), x.getOrigin() - x.getBasis() * ToBt(b.com));
}

void PhysicsWorld::Impl::TeleportBody(BodyRec& b, const btTransform& pose) {
    btRigidBody& rb = *b.rb;
    const btTransform x = pose * Translation(b.com);
    // A turn in place (a figure turning to face where it walks, every frame)
    // or a nudge keeps its contacts: Bullet refreshes them, and forgetting
    // them each frame would let what stands on the body sag. A real jump
    // drops them (see ForgetContacts).
    const float kKeepContactsBelow = 0.02f;  // metres
    if ((x.getOrigin() - rb.getWorldTransform().getOrigin()).length() > kKeepContactsBelow) ForgetContacts(rb);
    // Both transforms, so that a kinematic body gets no velocity from the jump.
    rb.setWorldTransform(x);
    rb.setInterpolationWorldTransform(x);
    rb.updateInertiaTensor();
    if (rb.getBroadphaseHandle()) world.updateSingleAabb(&rb);
    if (!b.kinematic) rb.activate(true);
    SyncTriggers(b);
}

void PhysicsWorld::Impl::ForgetContacts(const btCollisionObject& object) {
    // Bullet refreshes a manifold's points from the new poses and drops them
    // only once they separate or slide apart; a point a jump drove straight
    // in stays, as a penetration as deep as the jump, and the solver pushes the
    // body a fifth of it back per step. Its broadphase removes stale pairs a
    // tenth at a time, so the pair (and its point) outlives the jump whenever
    // other pairs exist. The narrow phase finds the real contacts again from
    // scratch in the next step.
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        if (a != &object && b != &object) continue;
        // What rested on the body, or held it up, has lost that contact: a
        // sleeping neighbour would otherwise stay where it was, in the air.
        auto* other = const_cast<btCollisionObject*>(a == &object ? b : a);
        if (m->getNumContacts() > 0 && !other->isStaticOrKinematicObject()) other->activate(true);
        m->clearManifold();
    }
}

btTransform PhysicsWorld::Impl::ColliderFrame(uint32_t ci) const {
    const ColliderRec& c = colliders[ci];
    const btTransform local = ToBt(c.framePosition, c.frameRotation);
    if (c.body == kNone) return local;
    return BodyPose(bodies[c.body]) * local;
}

WorldShape PhysicsWorld::Impl::PlacedShape(uint32_t ci) const {
    const ColliderRec& c = colliders[ci];
    if (c.body == kNone) return PlaceShape(c.shape, c.framePosition, c.frameRotation);
    const BodyRec& b = bodies[c.body];
    const glm::quat bodyRotation = ToGlm(b.rb->getOrientation());
    const glm::vec3 bodyPosition = ToGlm(b.rb->getWorldTransform().getOrigin()) - bodyRotation * b.com;
    return PlaceShape(c.shape, bodyPosition + bodyRotation * c.framePosition, bodyRotation * c.frameRotation);
}

void PhysicsWorld::Impl::SyncTriggers(const BodyRec& b) {
    for (uint32_t ci : b.colliders) {
        ColliderRec& c = colliders[ci];
        if (!c.trigger || !c.object || !c.object->getBroadphaseHandle()) continue;
        c.object->setWorldTransform(ColliderFrame(ci) * Translation(c.shape.center));
        world.updateSingleAabb(c.object.get());
    }
}

// ---- filtering ----

bool PhysicsWorld::Impl::ObjectsInteract(const btCollisionObject* a, const btCollisionObject* b) const {
    auto describe = [this](const btCollisionObject* o, uint32_t& layerBits, uint32_t& owner) {
        const uint32_t index = static_cast<uint32_t>(o->getUserIndex());
        if (o->getUserIndex2() == kBodyObject) {
            layerBits = bodies[index].layerBits;
            owner = index;
        } else {
            const ColliderRec& c = colliders[index];
            layerBits = 1u << c.layer;
            owner = c.body;
        }
    };
    uint32_t bitsA = 0, bitsB = 0, ownerA = kNone, ownerB = kNone;
    describe(a, bitsA, ownerA);
    describe(b, bitsB, ownerB);
    if (ownerA != kNone && ownerA == ownerB) return false;
    return (layers.RowsOf(bitsA) & bitsB) != 0;
}

uint32_t PhysicsWorld::Impl::ColliderAt(const btCollisionObject* object, int childIndex) const {
    const uint32_t index = static_cast<uint32_t>(object->getUserIndex());
    if (object->getUserIndex2() != kBodyObject) return index;
    const BodyRec& b = bodies[index];
    if (b.solid.empty()) return kNone;
    // Contact points on a compound carry the child's index; points from
    // Bullet's swept (predictive) contacts carry none and go to the first child.
    if (childIndex >= 0 && static_cast<size_t>(childIndex) < b.solid.size()) return b.solid[childIndex];
    return b.solid[0];
}

bool PhysicsWorld::Impl::IsDynamicCollider(uint32_t ci) const {
    const ColliderRec& c = colliders[ci];
    return c.body != kNone && !bodies[c.body].kinematic;
}

// ---- membership ----

void PhysicsWorld::Impl::WakeBodiesTouching(const btCollisionObject& object) {
    btVector3 lo, hi;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
    // A resting body's bounds touch the block's; a small margin makes sure.
    const btVector3 margin(0.05f, 0.05f, 0.05f);
    const btDbvtVolume bounds = btDbvtVolume::FromMM(lo - margin, hi + margin);
    auto wake = [](btCollisionObject* o) {
        btRigidBody* rb = btRigidBody::upcast(o);
        if (rb && !rb->isStaticOrKinematicObject()) rb->activate(true);
    };
    // A map shown or hidden enables thousands of blocks among a few dozen
    // bodies: testing the bodies' broadphase bounds one by one beats a search
    // of the broadphase's trees (which hold every block) for each block. Both
    // test the same bounds (the trees' leaves), and waking does not depend on
    // the order.
    constexpr size_t kBodiesWorthASearch = 64;
    if (liveBodies <= kBodiesWorthASearch) {
        for (BodyRec& b : bodies) {
            if (!b.alive) continue;
            auto* proxy = static_cast<btDbvtProxy*>(b.rb->getBroadphaseHandle());
            if (proxy && proxy->leaf && Intersect(proxy->leaf->volume, bounds)) wake(b.rb.get());
        }
        return;
    }
    struct Waker : btBroadphaseAabbCallback {
        decltype(wake)* fn;
        bool process(const btBroadphaseProxy* proxy) override {
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (o->getUserIndex2() == kBodyObject) (*fn)(o);
            return true;
        }
    } waker;
    waker.fn = &wake;
    broadphase.aabbTest(lo - margin, hi + margin, waker);
}

void PhysicsWorld::Impl::FileStatic(uint32_t ci) {
    ColliderRec& c = colliders[ci];
    btVector3 lo, hi;
    c.object->getCollisionShape()->getAabb(c.object->getWorldTransform(), lo, hi);
    c.inGrid = staticGrid.Add(ci, ToGlm(lo), ToGlm(hi));
}

void PhysicsWorld::Impl::UnfileStatic(uint32_t ci) {
    ColliderRec& c = colliders[ci];
    if (c.inGrid) staticGrid.Remove(ci);
    c.inGrid = false;
}

void PhysicsWorld::Impl::Insert(uint32_t ci) {
    ColliderRec& c = colliders[ci];
    if (!c.alive || !c.enabled || c.inWorld) return;
    if (c.body != kNone && !c.trigger) {
        c.inWorld = true;
        RebuildBody(c.body);
        return;
    }
    if (!c.object) {
        c.object = std::make_unique<btCollisionObject>();
        c.object->setUserIndex(static_cast<int>(ci));
        c.object->setUserIndex2(kColliderObject);
    }
    btCollisionObject& o = *c.object;
    o.setCollisionShape(c.btShape.get());
    o.setFriction(c.friction);
    o.setRestitution(c.bounciness);
    o.setWorldTransform(ColliderFrame(ci) * Translation(c.shape.center));
    const int response = c.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    c.inWorld = true;
    if (c.body == kNone) {
        o.setCollisionFlags(response | btCollisionObject::CF_STATIC_OBJECT);
        // Explicit groups: a static mask that ignores other statics, or
        // thousands of neighbouring blocks would pair with each other.
        world.addCollisionObject(&o, btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        o.forceActivationState(ISLAND_SLEEPING);
        FileStatic(ci);
        WakeBodiesTouching(o);
    } else {
        o.setCollisionFlags(response | btCollisionObject::CF_KINEMATIC_OBJECT);
        o.forceActivationState(DISABLE_DEACTIVATION);
        world.addCollisionObject(&o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    }
}

void PhysicsWorld::Impl::Remove(uint32_t ci) {
    ColliderRec& c = colliders[ci];
    if (!c.inWorld) return;
    c.inWorld = false;
    if (c.object && c.object->getBroadphaseHandle()) {
        // Removing a block must not leave what rests on it asleep in mid-air.
        if (c.body == kNone) {
            WakeBodiesTouching(*c.object);
            UnfileStatic(ci);
        }
        world.removeCollisionObject(c.object.get());
    } else if (c.body != kNone) {
        RebuildBody(c.body);
    }
}

void PhysicsWorld::Impl::ApplyBodyFlags(BodyRec& b) {
    btRigidBody& rb = *b.rb;
    rb.setDamping(0.0f, 0.0f);  // drag is ours, applied in Step
    int flags = rb.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (b.kinematic) {
        rb.setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
        // setMassProps(0) marks the body static; a kinematic body must not be.
        rb.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        rb.forceActivationState(DISABLE_DEACTIVATION);
        rb.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
        rb.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    } else {
        // Inertia about the centre of mass: each solid child's own tensor, turned
        // into the body frame and shifted (parallel axes); Bullet keeps the diagonal.
        btVector3 inertia(0.1f * b.mass, 0.1f * b.mass, 0.1f * b.mass);  // no solid collider: a 0.5 m ball
        if (b.solid.size() == 1 && !b.compound) {
            colliders[b.solid[0]].btShape->calculateLocalInertia(b.mass, inertia);
        } else if (!b.solid.empty()) {
            float totalVolume = 0.0f;
            for (uint32_t ci : b.solid) totalVolume += ShapeVolume(colliders[ci].shape);
            btMatrix3x3 tensor(0, 0, 0, 0, 0, 0, 0, 0, 0);
            for (size_t i = 0; i < b.solid.size(); ++i) {
                const ColliderRec& c = colliders[b.solid[i]];
                const float share = totalVolume > 0.0f ? ShapeVolume(c.shape) / totalVolume
                                                       : 1.0f / static_cast<float>(b.solid.size());
                const float m = b.mass * share;
                btVector3 own;
                c.btShape->calculateLocalInertia(m, own);
                const btTransform& child = b.compound->getChildTransform(static_cast<int>(i));
                const btMatrix3x3& r = child.getBasis();
                const btMatrix3x3 diag(own.x(), 0, 0, 0, own.y(), 0, 0, 0, own.z());
                tensor += r * diag * r.transpose();
                const btVector3 d = child.getOrigin();
                const float d2 = d.length2();
                tensor += btMatrix3x3(m * (d2 - d.x() * d.x()), -m * d.x() * d.y(), -m * d.x() * d.z(),
                                      -m * d.y() * d.x(), m * (d2 - d.y() * d.y()), -m * d.y() * d.z(),
                                      -m * d.z() * d.x(), -m * d.z() * d.y(), m * (d2 - d.z() * d.z()));
            }
            inertia = btVector3(tensor[0][0], tensor[1][1], tensor[2][2]);
        }
        rb.setMassProps(b.mass, inertia);
        rb.setCollisionFlags(flags);
        if (rb.getActivationState() == DISABLE_DEACTIVATION) rb.forceActivationState(ACTIVE_TAG);
    }
    const AxisLocks& fp = b.freezePosition;
    const AxisLocks& fr = b.freezeRotation;
    rb.setLinearFactor(btVector3(fp.x ? 0.0f : 1.0f, fp.y ? 0.0f : 1.0f, fp.z ? 0.0f : 1.0f));
    rb.setAngularFactor(btVector3(fr.x ? 0.0f : 1.0f, fr.y ? 0.0f : 1.0f, fr.z ? 0.0f : 1.0f));
    // Bullet's gyroscopic term bypasses the angular factor and would leak spin
    // into a locked axis.
    int rbFlags = rb.getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
    if (!fr.Any()) rbFlags |= BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
    if (b.useGravity) {
        rb.setFlags(rbFlags & ~BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(ToBt(gravity));
    } else {
        rb.setFlags(rbFlags | BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(btVector3(0.0f, 0.0f, 0.0f));
    }
    if (!b.solid.empty()) {
        rb.setFriction(colliders[b.solid[0]].friction);
        rb.setRestitution(colliders[b.solid[0]].bounciness);
    }
    rb.updateInertiaTensor();
}

void PhysicsWorld::Impl::ApplyCcd(BodyRec& b) {
    btRigidBody& rb = *b.rb;
    const bool convex = b.solid.size() == 1 && !b.compound;
    if (b.ccd && convex && !b.kinematic) {
        // Sweep once the body moves more than half its thinnest size in a step.
        const float half = SmallestHalfExtent(colliders[b.solid[0]].shape);
        rb.setCcdMotionThreshold(half);
        rb.setCcdSweptSphereRadius(0.8f * half);
        return;
    }
    rb.setCcdMotionThreshold(0.0f);
    rb.setCcdSweptSphereRadius(0.0f);
    if (b.ccd && !convex && !b.solid.empty() && !b.ccdWarned) {
        b.ccdWarned = true;
        log::Warn("physics: continuous collision needs exactly one solid collider without rotation on the body (slot " +
                  std::to_string(BodyIndexOf(b)) + "); it stays discrete");
    }
}

void PhysicsWorld::Impl::RebuildBody(uint32_t bi) {
    BodyRec& b = bodies[bi];
    btRigidBody& rb = *b.rb;
    const btTransform pose = BodyPose(b);
    const btVector3 velocity = rb.getLinearVelocity();
    const btVector3 angularVelocity = rb.getAngularVelocity();
    if (rb.getBroadphaseHandle()) world.removeRigidBody(&rb);

    b.solid.clear();
    b.layerBits = 0;
    glm::vec3 weighted(0.0f);
    float totalVolume = 0.0f;
    for (uint32_t ci : b.colliders) {
        const ColliderRec& c = colliders[ci];
        if (!c.inWorld || c.trigger) continue;
        b.solid.push_back(ci);
        b.layerBits |= 1u << c.layer;
        const float v = ShapeVolume(c.shape);
        weighted += (c.framePosition + c.frameRotation * c.shape.center) * v;
        totalVolume += v;
    }
    b.com = totalVolume > 0.0f ? weighted / totalVolume : glm::vec3(0.0f);

    // The old compound may only die once the body is out of the world (its
    // collision algorithms point into it), so it lives to the end of this scope.
    std::unique_ptr<btCompoundShape> oldCompound = std::move(b.compound);
    if (b.solid.empty()) {
        rb.setCollisionShape(&emptyShape);
    } else if (b.solid.size() == 1 && IsIdentity(colliders[b.solid[0]].frameRotation)) {
        rb.setCollisionShape(colliders[b.solid[0]].btShape.get());
    } else {
        b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solid.size()));
        for (uint32_t ci : b.solid) {
            const ColliderRec& c = colliders[ci];
            const glm::vec3 offset = c.framePosition + c.frameRotation * c.shape.center - b.com;
            b.compound->addChildShape(ToBt(offset, c.frameRotation), c.btShape.get());
        }
        rb.setCollisionShape(b.compound.get());
    }

    ApplyBodyFlags(b);
    const btTransform x = pose * Translation(b.com);
    rb.setWorldTransform(x);
    rb.setInterpolationWorldTransform(x);
    if (!b.kinematic) {
        rb.setLinearVelocity(velocity);
        rb.setAngularVelocity(angularVelocity);
    }
    rb.updateInertiaTensor();
    ApplyCcd(b);
    world.addRigidBody(&rb, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    if (!b.kinematic) rb.activate(true);
    SyncTriggers(b);
}

void PhysicsWorld::Impl::DropPairs(uint32_t ci) {
    const uint64_t serial = colliders[ci].serial;
    auto involves = [serial](const PairEntry& p) { return p.serialA == serial || p.serialB == serial; };
    for (const PairEntry& p : triggerPairs) {
        if (!involves(p)) continue;
        ContactEvent e;
        e.type = ContactEventType::TriggerExit;
        e.a = p.a;
        e.b = p.b;
        e.userDataA = p.userDataA;
        e.userDataB = p.userDataB;
        pendingExits.push_back(e);
    }
    std::erase_if(triggerPairs, involves);
    std::erase_if(collisionPairs, involves);
}

}  // namespace isle::physics
