#include "platform/physics/bullet/SegmentBoxAlgorithm.h"

#include <new>

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include "platform/physics/SegmentBoxContact.h"
#include "platform/physics/bullet/BulletConvert.h"

namespace isle::physics::detail {

SegmentBoxAlgorithm::SegmentBoxAlgorithm(btPersistentManifold* manifold, const btCollisionAlgorithmConstructionInfo& ci,
                                         const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                         bool boxFirst)
    : btActivatingCollisionAlgorithm(ci, body0, body1), manifold_(manifold), boxFirst_(boxFirst) {
    if (!manifold_ && m_dispatcher->needsCollision(body0->getCollisionObject(), body1->getCollisionObject())) {
        manifold_ = m_dispatcher->getNewManifold(body0->getCollisionObject(), body1->getCollisionObject());
        ownManifold_ = true;
    }
}

SegmentBoxAlgorithm::~SegmentBoxAlgorithm() {
    if (ownManifold_ && manifold_) m_dispatcher->releaseManifold(manifold_);
}

void SegmentBoxAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
    if (manifold_ && ownManifold_) manifolds.push_back(manifold_);
}

void SegmentBoxAlgorithm::processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                           const btDispatcherInfo&, btManifoldResult* result) {
    if (!manifold_) return;
    const btCollisionObjectWrapper* round = boxFirst_ ? body1 : body0;
    const btCollisionObjectWrapper* boxWrap = boxFirst_ ? body0 : body1;
    const auto* box = static_cast<const btBoxShape*>(boxWrap->getCollisionShape());
    const btTransform& boxPose = boxWrap->getWorldTransform();
    const btTransform& roundPose = round->getWorldTransform();

    // The rounded segment in the box's frame: a capsule's caps' centres, or a
    // sphere's centre twice.
    btVector3 end(0, 0, 0);
    float radius;
    if (round->getCollisionShape()->getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
        const auto* capsule = static_cast<const btCapsuleShape*>(round->getCollisionShape());
        end[capsule->getUpAxis()] = capsule->getHalfHeight();
        radius = capsule->getRadius();
    } else {
        radius = static_cast<const btSphereShape*>(round->getCollisionShape())->getRadius();
    }
    const btTransform toBox = boxPose.inverseTimes(roundPose);
    const glm::vec3 a = ToGlm(toBox * end);
    const glm::vec3 b = ToGlm(toBox * -end);

    // A Bullet box is its core rounded by the collision margin, edges and
    // corners included. The contact keeps that shape (a core box against the
    // segment rounded by radius and margin together), so that figures meet
    // block edges as they do with Bullet's own test: a sharp edge holds a
    // foot further out and lets it down later.
    const float margin = box->getMargin();
    const glm::vec3 core = ToGlm(box->getHalfExtentsWithMargin()) - margin;
    result->setPersistentManifold(manifold_);
    const std::optional<SegmentBoxContact> c =
        ContactSegmentBox(a, b, radius + margin, core, manifold_->getContactBreakingThreshold());
    if (c) {
        // Bullet wants the normal on body1 and the point on body1's surface.
        // (One call: the page's build inlines it, and it is large.)
        const float side = boxFirst_ ? -1.0f : 1.0f;
        const glm::vec3 onBox = c->pointOnBox + margin * c->normal;
        const glm::vec3 onBody1 = boxFirst_ ? onBox + c->normal * c->distance : onBox;
        result->addContactPoint(boxPose.getBasis() * ToBt(side * c->normal), boxPose * ToBt(onBody1), c->distance);
    }
    if (ownManifold_ && manifold_->getNumContacts()) result->refreshContactPoints();
}

btCollisionAlgorithm* SegmentBoxAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
    void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(SegmentBoxAlgorithm));
    return new (memory) SegmentBoxAlgorithm(ci.m_manifold, ci, body0, body1, m_swapped);
}

}  // namespace isle::physics::detail
