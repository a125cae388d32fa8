#include "platform/physics/bullet/CollisionConfig.h"

#include <algorithm>

namespace isle::physics::detail {
namespace {

// Bullet's defaults: room for 4,096 of each before the pools fall back to
// the heap, every element as large as the largest algorithm it may hold.
constexpr int kPoolSize = 4096;
constexpr int AlgorithmSize() {
    const int largest = std::max({static_cast<int>(sizeof(btConvexConvexAlgorithm)),
                                  static_cast<int>(sizeof(btCompoundCollisionAlgorithm)),
                                  static_cast<int>(sizeof(btCompoundCompoundCollisionAlgorithm)),
                                  static_cast<int>(sizeof(SegmentBoxAlgorithm))});
    return (largest + 16) & ~15;
}

bool IsRound(int proxyType) { return proxyType == CAPSULE_SHAPE_PROXYTYPE || proxyType == SPHERE_SHAPE_PROXYTYPE; }

}  // namespace

CollisionConfig::CollisionConfig()
    : manifoldPool_(sizeof(btPersistentManifold), kPoolSize), algorithmPool_(AlgorithmSize(), kPoolSize) {}

// The default configuration's choice, restricted to the shapes made here.
// Box against box has its own algorithm for contacts, and so does a capsule
// or sphere against a box; closest points between them go through the
// general convex one, as in Bullet's default.
btCollisionAlgorithmCreateFunc* CollisionConfig::getCollisionAlgorithmCreateFunc(int proxyType0, int proxyType1) {
    if (proxyType0 == BOX_SHAPE_PROXYTYPE && proxyType1 == BOX_SHAPE_PROXYTYPE) return &boxBox_;
    if (IsRound(proxyType0) && proxyType1 == BOX_SHAPE_PROXYTYPE) return &roundBox_;
    if (proxyType0 == BOX_SHAPE_PROXYTYPE && IsRound(proxyType1)) return &boxRound_;
    return getClosestPointsAlgorithmCreateFunc(proxyType0, proxyType1);
}

btCollisionAlgorithmCreateFunc* CollisionConfig::getClosestPointsAlgorithmCreateFunc(int proxyType0, int proxyType1) {
    if (proxyType0 == SPHERE_SHAPE_PROXYTYPE && proxyType1 == SPHERE_SHAPE_PROXYTYPE) return &sphereSphere_;
    if (btBroadphaseProxy::isConvex(proxyType0) && btBroadphaseProxy::isConvex(proxyType1)) return &convexConvex_;
    // Concave shapes: only the empty one is made here, and nothing touches it.
    if (btBroadphaseProxy::isConcave(proxyType0) || btBroadphaseProxy::isConcave(proxyType1)) return &empty_;
    if (btBroadphaseProxy::isCompound(proxyType0) && btBroadphaseProxy::isCompound(proxyType1)) return &compoundCompound_;
    if (btBroadphaseProxy::isCompound(proxyType0)) return &compound_;
    if (btBroadphaseProxy::isCompound(proxyType1)) return &swappedCompound_;
    return &empty_;
}

}  // namespace isle::physics::detail
