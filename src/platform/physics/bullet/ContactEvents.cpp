// Contact bookkeeping around Bullet's step: sensor manifolds emptied before the
// narrow phase, per-collider materials before the solve, and after the step the
// touching pairs diffed against the previous step's into enter/exit events.

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/physics/bullet/BulletConvert.h"
#include "platform/physics/bullet/WorldImpl.h"

namespace isle::physics {

using namespace detail;

namespace {

bool IsSensorPair(const btCollisionObject* a, const btCollisionObject* b) {
    return !a->hasContactResponse() || !b->hasContactResponse();
}

// Pairs present in `from` and missing from `without` (both sorted), appended as events.
void AppendDifference(const std::vector<PairEntry>& from, const std::vector<PairEntry>& without,
                      ContactEventType type, std::vector<ContactEvent>& out) {
    auto other = without.begin();
    for (const PairEntry& p : from) {
        while (other != without.end() && PairLess(*other, p)) ++other;
        if (other != without.end() && SamePair(*other, p)) continue;
        ContactEvent e;
        e.type = type;
        e.a = p.a;
        e.b = p.b;
        e.userDataA = p.userDataA;
        e.userDataB = p.userDataB;
        out.push_back(e);
    }
}

}  // namespace

PairEntry PhysicsWorld::Impl::MakePair(uint32_t colliderA, uint32_t colliderB, bool* swapped) const {
    *swapped = colliders[colliderA].serial > colliders[colliderB].serial;
    if (*swapped) std::swap(colliderA, colliderB);
    const ColliderRec& a = colliders[colliderA];
    const ColliderRec& b = colliders[colliderB];
    PairEntry p;
    p.serialA = a.serial;
    p.serialB = b.serial;
    p.colliderA = colliderA;
    p.colliderB = colliderB;
    p.userDataA = a.userData;
    p.userDataB = b.userData;
    p.a = ColliderHandleOf(colliderA);
    p.b = ColliderHandleOf(colliderB);
    return p;
}

void PhysicsWorld::Impl::ClearSensorManifolds() {
    // A pair whose objects both sleep is skipped by the narrow phase; its points
    // must then stay, or a body resting in a trigger would seem to leave it.
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        if (IsSensorPair(a, b) && (a->isActive() || b->isActive())) m->clearManifold();
    }
}

void PhysicsWorld::Impl::ApplyMaterials() {
    // Bullet keeps one friction per object and multiplies; a body's colliders
    // each have their own, and the pair's values are averaged.
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        if (IsSensorPair(a, b)) continue;
        for (int p = 0; p < m->getNumContacts(); ++p) {
            btManifoldPoint& pt = m->getContactPoint(p);
            const uint32_t ca = ColliderAt(a, pt.m_index0);
            const uint32_t cb = ColliderAt(b, pt.m_index1);
            if (ca == kNone || cb == kNone) continue;
            pt.m_combinedFriction = 0.5f * (colliders[ca].friction + colliders[cb].friction);
            pt.m_combinedRestitution = 0.5f * (colliders[ca].bounciness + colliders[cb].bounciness);
        }
    }
}

void PhysicsWorld::Impl::GatherEvents() {
    events.insert(events.end(), pendingExits.begin(), pendingExits.end());
    pendingExits.clear();

    std::vector<PairEntry>& triggersNow = scratchPairs;
    std::vector<ContactAccum>& contacts = scratchContacts;
    triggersNow.clear();
    contacts.clear();

    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        const bool sensor = IsSensorPair(o0, o1);
        // Collisions need something dynamic; kinematic against static is no event.
        if (!sensor && o0->isStaticOrKinematicObject() && o1->isStaticOrKinematicObject()) continue;
        // The pair of the manifold's last point: the next one nearly always has the same.
        uint32_t last0 = kNone, last1 = kNone;
        bool swapped = false;
        PairEntry pair;
        for (int p = 0; p < m->getNumContacts(); ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            const bool touching = pt.getDistance() <= 0.0f;
            if (sensor && !touching) continue;
            const uint32_t c0 = ColliderAt(o0, pt.m_index0);
            const uint32_t c1 = ColliderAt(o1, pt.m_index1);
            if (c0 == kNone || c1 == kNone || c0 == c1) continue;
            if (c0 != last0 || c1 != last1) {
                pair = MakePair(c0, c1, &swapped);
                last0 = c0;
                last1 = c1;
            }
            // A manifold's points nearly always share one pair: merge them here
            // so that the sort below sees one entry per manifold.
            if (sensor) {
                if (triggersNow.empty() || !SamePair(triggersNow.back(), pair)) triggersNow.push_back(pair);
                continue;
            }
            if (contacts.empty() || !SamePair(contacts.back().pair, pair)) {
                contacts.emplace_back();
                contacts.back().pair = pair;
            }
            ContactAccum& acc = contacts.back();
            if (touching) {
                acc.touching = true;
                acc.points += 1;
                acc.pointSum += 0.5f * (ToGlm(pt.getPositionWorldOnA()) + ToGlm(pt.getPositionWorldOnB()));
                // Bullet's normal points from body1 to body0; ours from a to b.
                const glm::vec3 n = ToGlm(pt.m_normalWorldOnB);
                acc.normalSum += swapped ? n : -n;
            }
        }
    }

    // Triggers: exits, then enters.
    std::sort(triggersNow.begin(), triggersNow.end(), PairLess);
    triggersNow.erase(std::unique(triggersNow.begin(), triggersNow.end(), SamePair), triggersNow.end());
    AppendDifference(triggerPairs, triggersNow, ContactEventType::TriggerExit, events);
    AppendDifference(triggersNow, triggerPairs, ContactEventType::TriggerEnter, events);
    triggerPairs.swap(triggersNow);

    // Collisions: a pair starts when a point reaches distance <= 0 and lasts
    // while Bullet keeps any point for it, so resting jitter is no new enter.
    std::sort(contacts.begin(), contacts.end(),
              [](const ContactAccum& l, const ContactAccum& r) { return PairLess(l.pair, r.pair); });
    std::vector<PairEntry>& collisionsNow = triggersNow;  // reuse the storage swapped out above
    collisionsNow.clear();
    for (size_t i = 0; i < contacts.size();) {
        ContactAccum merged = contacts[i];
        size_t j = i + 1;
        for (; j < contacts.size() && SamePair(contacts[j].pair, merged.pair); ++j) {
            merged.touching = merged.touching || contacts[j].touching;
            merged.points += contacts[j].points;
            merged.pointSum += contacts[j].pointSum;
            merged.normalSum += contacts[j].normalSum;
        }
        i = j;
        const bool wasTouching =
            std::binary_search(collisionPairs.begin(), collisionPairs.end(), merged.pair, PairLess);
        if (!merged.touching && !wasTouching) continue;
        collisionsNow.push_back(merged.pair);
        if (wasTouching) continue;

        ContactEvent e;
        e.type = ContactEventType::CollisionEnter;
        e.a = merged.pair.a;
        e.b = merged.pair.b;
        e.userDataA = merged.pair.userDataA;
        e.userDataB = merged.pair.userDataB;
        e.point = merged.pointSum / static_cast<float>(merged.points);
        const float len = glm::length(merged.normalSum);
        e.normal = len > 0.0f ? merged.normalSum / len : glm::vec3(0.0f, 1.0f, 0.0f);
        auto velocityAt = [this, &e](uint32_t ci) {
            const ColliderRec& c = colliders[ci];
            if (c.body == kNone) return glm::vec3(0.0f);
            const BodyRec& b = bodies[c.body];
            if (b.kinematic) return ToGlm(b.rb->getLinearVelocity());
            return b.stepVelocity + glm::cross(b.stepAngularVelocity, e.point - b.stepCom);
        };
        e.relativeVelocity = velocityAt(merged.pair.colliderB) - velocityAt(merged.pair.colliderA);
        events.push_back(e);
    }
    collisionPairs.swap(collisionsNow);
}

}  // namespace isle::physics
