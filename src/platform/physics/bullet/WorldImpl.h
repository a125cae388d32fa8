#pragma once
// Internal state behind PhysicsWorld: the records that handles name, the Bullet
// objects they own, and the hooks we put into Bullet's step. Only the physics
// backend's own .cpp files include this header.
//
// Mapping onto Bullet
//   - Static collider: its own btCollisionObject in the static filter group
//     (mask excludes statics), asleep, so Bullet never updates its bounds.
//   - Body: one btRigidBody. Its solid colliders form its shape: the collider's
//     own shape when there is one without rotation (convex, so continuous
//     collision works), a compound otherwise, an empty shape when none.
//   - Trigger on a body: its own kinematic btCollisionObject that follows the
//     body (synced before and after each step).

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include "platform/physics/LayerMatrix.h"
#include "platform/physics/bullet/CollisionConfig.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/ShapeGeometry.h"
#include "platform/physics/StaticGrid.h"

namespace isle::physics {
namespace detail {

inline constexpr uint32_t kNone = 0xFFFFFFFFu;

// Stored in btCollisionObject::m_userIndex2; m_userIndex holds the record's slot.
enum ObjectKind : int { kColliderObject = 1, kBodyObject = 2 };

struct ColliderRec {
    uint32_t generation = 1;
    bool alive = false;
    uint64_t serial = 0;  // creation order: sorts queries and events
    ColliderShape shape{};
    glm::vec3 framePosition{0.0f};  // relative to the body, or world when static
    glm::quat frameRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool trigger = false;
    bool enabled = true;
    float friction = 0.6f;
    float bounciness = 0.0f;
    int layer = 0;
    uint64_t userData = 0;
    uint32_t body = kNone;
    std::unique_ptr<btCollisionShape> btShape;
    std::unique_ptr<btCollisionObject> object;  // statics and attached triggers only
    bool inWorld = false;                       // in Bullet: as its own object or in its body's shape
    bool inGrid = false;                        // a static collider in Bullet, filed in staticGrid
};

struct BodyRec {
    uint32_t generation = 1;
    bool alive = false;
    std::unique_ptr<btRigidBody> rb;
    std::unique_ptr<btCompoundShape> compound;  // only when the shape is a compound
    std::vector<uint32_t> colliders;            // attached colliders, in attach order
    std::vector<uint32_t> solid;                // solid colliders in the shape, by child index
    glm::vec3 com{0.0f};                        // centre of mass in the body's frame
    uint32_t layerBits = 0;                     // layers of the solid colliders
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool kinematic = false;
    bool ccd = false;
    bool ccdWarned = false;
    AxisLocks freezePosition{};
    AxisLocks freezeRotation{};
    std::optional<glm::vec3> movePosition;
    std::optional<glm::quat> moveRotation;
    // Velocities and centre of mass before the step's solve, for CollisionEnter.
    glm::vec3 stepVelocity{0.0f};
    glm::vec3 stepAngularVelocity{0.0f};
    glm::vec3 stepCom{0.0f};
};

// A collider pair, `a` created before `b`.
struct PairEntry {
    uint64_t serialA = 0;
    uint64_t serialB = 0;
    uint32_t colliderA = kNone;
    uint32_t colliderB = kNone;
    uint64_t userDataA = 0;
    uint64_t userDataB = 0;
    ColliderHandle a{};
    ColliderHandle b{};
};

// Manifold points of one solid pair, gathered after a step.
struct ContactAccum {
    PairEntry pair;
    bool touching = false;
    int points = 0;
    glm::vec3 pointSum{0.0f};
    glm::vec3 normalSum{0.0f};  // from a towards b
};

inline bool PairLess(const PairEntry& l, const PairEntry& r) {
    return l.serialA != r.serialA ? l.serialA < r.serialA : l.serialB < r.serialB;
}
inline bool SamePair(const PairEntry& l, const PairEntry& r) {
    return l.serialA == r.serialA && l.serialB == r.serialB;
}

// Broadphase filter: Bullet's group/mask test plus our layer matrix, and no
// pairs between the parts of one body.
class PairFilter : public btOverlapFilterCallback {
public:
    explicit PairFilter(const PhysicsWorld::Impl& owner) : owner_(owner) {}
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;

private:
    const PhysicsWorld::Impl& owner_;
};

// Applies the same filter where Bullet bypasses the broadphase (the swept
// tests of continuous collision ask needsResponse).
class Dispatcher : public btCollisionDispatcher {
public:
    Dispatcher(btCollisionConfiguration* config, const PhysicsWorld::Impl& owner)
        : btCollisionDispatcher(config), owner_(owner) {}
    bool needsResponse(const btCollisionObject* body0, const btCollisionObject* body1) override;

private:
    const PhysicsWorld::Impl& owner_;
};

// Bullet's world with two hooks inside its single step: sensor manifolds are
// emptied before the narrow phase (Bullet never refreshes them, so trigger
// exits came steps late), and per-collider materials go onto the fresh contact
// points before the solve.
//
// Three of Bullet's per-step passes (saving kinematic motion, refreshing
// bounds, numbering simulation islands) walk every collision object, and
// thousands of those are map blocks that never move. Ours walk only the
// objects that are not static, in the world's object order, and do to each
// exactly what Bullet's do. What Bullet's would do to a static object changes
// nothing anything reads: it sleeps for good (Bullet never wakes a static
// one), its island stays -1, and its solver slot is only read on rigid bodies.
class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                  btCollisionConfiguration* config, PhysicsWorld::Impl& owner)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), owner_(owner) {}
    void performDiscreteCollisionDetection() override;
    void updateAabbs() override;

    // Every way in and out of the object list, to keep the movers in step.
    void addCollisionObject(btCollisionObject* object, int group, int mask) override;
    void removeCollisionObject(btCollisionObject* object) override;
    void removeRigidBody(btRigidBody* body) override;

protected:
    void solveConstraints(btContactSolverInfo& solverInfo) override;
    void saveKinematicState(btScalar timeStep) override;
    void calculateSimulationIslands() override;

private:
    // The objects without CF_STATIC_OBJECT, in the order of the world's list.
    const std::vector<btCollisionObject*>& Movers();

    PhysicsWorld::Impl& owner_;
    std::vector<btCollisionObject*> movers_;
    // A removal moves the world's last object into the gap: the order is
    // found again from the list before the next use.
    bool moversStale_ = true;
};

// Logging helpers for bad input: one line naming what was wrong, then a fallback.
bool IsFinite(glm::vec3 v);
glm::vec3 CheckVector(glm::vec3 v, glm::vec3 fallback, const char* what);
glm::quat CheckRotation(glm::quat q, const char* what);
float CheckNonNegative(float value, float fallback, const char* what);
ColliderShape CheckShape(const ColliderShape& shape);
std::unique_ptr<btCollisionShape> MakeBulletShape(const ColliderShape& checkedShape);

}  // namespace detail

struct PhysicsWorld::Impl {
    explicit Impl(const WorldSettings& settings);
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    // Bullet. Declared first so that they outlive nothing they reference: ~Impl
    // takes every object out of the world before the records die.
    detail::CollisionConfig config;
    detail::Dispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    detail::DynamicsWorld world;
    detail::PairFilter filter;
    btEmptyShape emptyShape;

    // Records behind the handles. Slots are reused last-freed-first.
    std::vector<detail::ColliderRec> colliders;
    std::vector<uint32_t> freeColliders;
    std::vector<detail::BodyRec> bodies;
    std::vector<uint32_t> freeBodies;
    size_t liveColliders = 0;
    size_t liveBodies = 0;
    uint64_t nextSerial = 1;

    LayerMatrix layers;
    // Static colliders in Bullet by place, for AnySphere.
    StaticGrid staticGrid;
    glm::vec3 gravity{0.0f};
    uint64_t stepCount = 0;
    // Leaves in the broadphase's tree of objects that stay put when it was
    // last rebuilt (see RebalanceFixedTree).
    int fixedLeavesAtRebuild = 0;

    std::vector<ContactEvent> events;
    std::vector<ContactEvent> pendingExits;
    std::vector<detail::PairEntry> triggerPairs;    // touching after the last step
    std::vector<detail::PairEntry> collisionPairs;  // touching after the last step
    std::vector<detail::PairEntry> scratchPairs;
    std::vector<detail::ContactAccum> scratchContacts;
    // The nodes still to visit of a walk through the broadphase (ForEachLeafIn).
    mutable std::vector<const btDbvtNode*> walkStack;
    // OverlapSphere's finds as (serial, collider slot), kept for their storage.
    mutable std::vector<std::pair<uint64_t, uint32_t>> queryFound;

    // ---- handles ----
    detail::ColliderRec* Collider(ColliderHandle h, const char* caller);
    const detail::ColliderRec* Collider(ColliderHandle h, const char* caller) const;
    detail::BodyRec* Body(BodyHandle h, const char* caller);
    const detail::BodyRec* Body(BodyHandle h, const char* caller) const;
    ColliderHandle ColliderHandleOf(uint32_t index) const;
    BodyHandle BodyHandleOf(uint32_t index) const;
    uint32_t BodyIndexOf(const detail::BodyRec& body) const;

    // ---- membership in Bullet ----
    // Puts an enabled collider into Bullet as its settings say; Remove undoes it.
    void Insert(uint32_t colliderIndex);
    void Remove(uint32_t colliderIndex);
    // Rebuilds a body's shape, centre of mass and mass properties from its
    // colliders and re-inserts it, keeping its pose and velocities.
    void RebuildBody(uint32_t bodyIndex);
    void ApplyBodyFlags(detail::BodyRec& body);
    void ApplyCcd(detail::BodyRec& body);
    // Drops the collider's current pairs; its trigger pairs become pending exits.
    void DropPairs(uint32_t colliderIndex);
    void WakeBodiesTouching(const btCollisionObject& object);
    // Files a static collider in Bullet under its bounds in staticGrid; Unfile undoes it.
    void FileStatic(uint32_t colliderIndex);
    void UnfileStatic(uint32_t colliderIndex);

    // ---- poses ----
    btTransform BodyPose(const detail::BodyRec& body) const;
    // Jumps the body to `pose` with no velocity from the jump, forgetting its contacts.
    void TeleportBody(detail::BodyRec& body, const btTransform& pose);
    // Empties every manifold of `object` and wakes the dynamic bodies it touched.
    // Call before a jump: Bullet keeps a manifold point that a jump pushed deeper
    // along its normal and solves it as a penetration of the jump's length.
    void ForgetContacts(const btCollisionObject& object);
    // World pose of the collider's frame (before its shape's centre offset).
    btTransform ColliderFrame(uint32_t colliderIndex) const;
    WorldShape PlacedShape(uint32_t colliderIndex) const;
    void SyncTriggers(const detail::BodyRec& body);

    // ---- broadphase walks ----
    // Calls fn(proxy) for each broadphase leaf whose bounds meet `bounds`, in
    // both of its trees and in the order of Bullet's aabbTest; fn returns false
    // to stop. Bullet's own walk allocates a stack on every call, reaches each
    // leaf through a virtual call and cannot stop early, and queries walk a
    // tree of thousands of map blocks dozens of times a frame. Not re-entrant:
    // fn must not start another walk. `fixedFirst` walks the tree of objects
    // that have stayed put (the map, mostly) before the other, for a question
    // whose answer is likelier there and does not hang on the order.
    template <class Fn>
    bool ForEachLeafIn(const btDbvtVolume& bounds, Fn&& fn, bool fixedFirst = false) const;

    // ---- filtering ----
    bool ObjectsInteract(const btCollisionObject* a, const btCollisionObject* b) const;
    // The collider behind a contact point: the object's own collider, or the
    // body's solid collider at `childIndex`.
    uint32_t ColliderAt(const btCollisionObject* object, int childIndex) const;
    bool IsDynamicCollider(uint32_t colliderIndex) const;

    // ---- stepping ----
    void ClearSensorManifolds();
    void ApplyMaterials();
    // Rebuilds the tree of objects that stay put once many leaves came or went.
    void RebalanceFixedTree();
    void GatherEvents();
    detail::PairEntry MakePair(uint32_t colliderA, uint32_t colliderB, bool* swapped) const;
};

template <class Fn>
bool PhysicsWorld::Impl::ForEachLeafIn(const btDbvtVolume& bounds, Fn&& fn, bool fixedFirst) const {
    for (int set = 0; set < 2; ++set) {
        const btDbvt& tree = broadphase.m_sets[fixedFirst ? 1 - set : set];
        if (!tree.m_root || !Intersect(tree.m_root->volume, bounds)) continue;
        // Children are tested before they are stacked: the leaves come in the
        // same order, and a miss costs no trip through the stack.
        walkStack.clear();
        walkStack.push_back(tree.m_root);
        while (!walkStack.empty()) {
            const btDbvtNode* node = walkStack.back();
            walkStack.pop_back();
            if (node->isinternal()) {
                for (const btDbvtNode* child : node->childs)
                    if (Intersect(child->volume, bounds)) walkStack.push_back(child);
            } else if (!fn(static_cast<const btBroadphaseProxy*>(node->data))) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace isle::physics
