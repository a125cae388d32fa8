#pragma once
// Bullet's narrow phase for a capsule or sphere against a box, through the
// exact contact of ContactSegmentBox in place of the general convex test.

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>

class btPersistentManifold;

namespace isle::physics::detail {

class SegmentBoxAlgorithm final : public btActivatingCollisionAlgorithm {
public:
    // `boxFirst`: body0 is the box, body1 the capsule or sphere.
    SegmentBoxAlgorithm(btPersistentManifold* manifold, const btCollisionAlgorithmConstructionInfo& ci,
                        const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1, bool boxFirst);
    ~SegmentBoxAlgorithm() override;
    SegmentBoxAlgorithm(const SegmentBoxAlgorithm&) = delete;
    SegmentBoxAlgorithm& operator=(const SegmentBoxAlgorithm&) = delete;

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* result) override;
    // Swept tests go through the world's convex sweeps, never through here.
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return btScalar(1.);
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override;

    struct CreateFunc : btCollisionAlgorithmCreateFunc {
        explicit CreateFunc(bool boxFirst) { m_swapped = boxFirst; }
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override;
    };

private:
    btPersistentManifold* manifold_;
    bool ownManifold_ = false;
    bool boxFirst_;
};

}  // namespace isle::physics::detail
