#pragma once
// The narrow-phase algorithms for the shapes this backend makes: spheres,
// capsules, boxes, compounds of them, and the empty shape of a body without
// solid colliders. Bullet's default configuration builds an algorithm for
// every shape it knows (triangle meshes, planes, distance fields), and since
// it builds them all up front, their code is linked even where no such shape
// exists: in the page that is several kilobytes of download for nothing.
//
// For every pair of the shapes made here the choice is the default one's,
// with two exceptions. A capsule or sphere against a box gets the exact
// contact of SegmentBoxAlgorithm: figures on blocks are most of a step's
// pairs, and the default's general convex test costs several times more,
// most of all once a capsule sinks into a box. And a convex or compound
// shape against the empty shape gets the empty algorithm, where the
// default's convex-against-concave algorithm would walk the empty shape's
// (no) triangles and find nothing, which changes no result.
#include <BulletCollision/CollisionDispatch/btCollisionConfiguration.h>
#include <BulletCollision/CollisionDispatch/btBoxBoxCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btEmptyCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btSphereSphereCollisionAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <LinearMath/btPoolAllocator.h>

#include "platform/physics/bullet/SegmentBoxAlgorithm.h"

namespace isle::physics::detail {

class CollisionConfig final : public btCollisionConfiguration {
public:
    CollisionConfig();
    CollisionConfig(const CollisionConfig&) = delete;
    CollisionConfig& operator=(const CollisionConfig&) = delete;

    btPoolAllocator* getPersistentManifoldPool() override { return &manifoldPool_; }
    btPoolAllocator* getCollisionAlgorithmPool() override { return &algorithmPool_; }
    btCollisionAlgorithmCreateFunc* getCollisionAlgorithmCreateFunc(int proxyType0, int proxyType1) override;
    btCollisionAlgorithmCreateFunc* getClosestPointsAlgorithmCreateFunc(int proxyType0, int proxyType1) override;

private:
    btGjkEpaPenetrationDepthSolver penetration_;
    btConvexConvexAlgorithm::CreateFunc convexConvex_{&penetration_};
    btCompoundCollisionAlgorithm::CreateFunc compound_;
    btCompoundCollisionAlgorithm::SwappedCreateFunc swappedCompound_;
    btCompoundCompoundCollisionAlgorithm::CreateFunc compoundCompound_;
    btSphereSphereCollisionAlgorithm::CreateFunc sphereSphere_;
    btBoxBoxCollisionAlgorithm::CreateFunc boxBox_;
    SegmentBoxAlgorithm::CreateFunc roundBox_{false};
    SegmentBoxAlgorithm::CreateFunc boxRound_{true};
    btEmptyAlgorithm::CreateFunc empty_;
    btPoolAllocator manifoldPool_;
    btPoolAllocator algorithmPool_;
};

}  // namespace isle::physics::detail
