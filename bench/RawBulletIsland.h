/*
 * Builds a fixed Bullet world and advances it one step per call, with the same layout and steering
 * as the engine's scene so the two timings can be compared. A Scene owns the world and all that
 * the world points to. BuildScene fills a fresh Scene once, through AddStatic and AddBody, and
 * GameStep then steers the walkers, optionally queries around them, and steps. Time comes from the
 * step counter alone, so a run does not depend on the wall clock.
 */
#pragma once
// The scene of bench/PhysicsIsland.h written straight against Bullet, as a
// tuned program of one's own would: one shared unit box shape for 3,075
// static blocks that never pair with each other, capsules with their tilt
// locked, per step 8 sphere contact tests and 8 closest-hit rays, and exactly
// one internal step of 0.02 s. The yardstick for the engine's figures.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

namespace isle::rawbullet {

constexpr float kDt = 0.02f;
constexpr int kBlockCount = 3075;

// Members are destroyed in reverse order, so the order here matters: bodies go before the motion
// states they point to, and the world before its solver, broadphase and dispatcher. Box shapes
// take half extents, so 0.5 gives a unit block.
struct Scene {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape unitBox{btVector3(0.5f, 0.5f, 0.5f)};
    btBoxShape zoneBox{btVector3(1.5f, 1.0f, 1.5f)};
    btBoxShape smallBox{btVector3(0.2f, 0.2f, 0.2f)};
    btCapsuleShape capsule{0.35f, 1.8f - 0.7f};  // Bullet's height is between the caps
    btSphereShape probe{1.5f};
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btDefaultMotionState>> motions;
    std::vector<std::unique_ptr<btRigidBody>> walkers;
    std::vector<std::unique_ptr<btRigidBody>> boxes;
    btCollisionObject query;
    int step = 0;

    Scene() { world.setGravity(btVector3(0, -9.81f, 0)); }
    // Bullet's world holds plain pointers to these objects, and they are freed before it, so they
    // must be taken out first.
    ~Scene() {
        for (auto& b : boxes) world.removeRigidBody(b.get());
        for (auto& w : walkers) world.removeRigidBody(w.get());
        for (auto& o : statics) world.removeCollisionObject(o.get());
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
};

// The shape is shared, not owned, and must outlive the object. Shape and transform are set before
// the object is added, because the broadphase box is computed from them then.
inline void AddStatic(Scene& s, btCollisionShape& shape, btVector3 at, bool trigger = false) {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(&shape);
    o->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
    o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                         (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    // The mask has every bit but the static one, which keeps zones from pairing with blocks too.
    s.world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                               btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    s.statics.push_back(std::move(o));
}

// The body is already in the world when returned; the caller must keep it in walkers or boxes so
// that the destructor removes it.
inline std::unique_ptr<btRigidBody> AddBody(Scene& s, btCollisionShape& shape, btVector3 at, float friction) {
    btVector3 inertia(0, 0, 0);
    shape.calculateLocalInertia(1.0f, inertia);
    s.motions.push_back(std::make_unique<btDefaultMotionState>(btTransform(btQuaternion::getIdentity(), at)));
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, s.motions.back().get(), &shape, inertia);
    info.m_friction = friction;
    auto body = std::make_unique<btRigidBody>(info);
    s.world.addRigidBody(body.get());
    return body;
}

inline void BuildScene(Scene& s) {
    int blocks = 0;
    auto block = [&](int x, int y, int z) {
        // The top face lies at height y: layer 0 is centred at -0.5, and a pillar's first block
        // spans 0 to 1.
        AddStatic(s, s.unitBox, btVector3(float(x), y - 0.5f, float(z)));
        ++blocks;
    };
    constexpr int kRadius = 17;
    for (int y = 0; y > -3; --y)
        for (int x = -kRadius; x <= kRadius; ++x)
            for (int z = -kRadius; z <= kRadius; ++z)
                if (x * x + z * z <= kRadius * kRadius) block(x, y, z);
    // The slab takes 3 * 901 = 2703 blocks, leaving 372: 46 full pillars of 8 and a last one of 4.
    for (int gx = -12; gx <= 12 && blocks < kBlockCount; gx += 4)
        for (int gz = -12; gz <= 12 && blocks < kBlockCount; gz += 4) {
            if (gx == 0 && gz == 0) continue;
            for (int h = 1; h <= 8 && blocks < kBlockCount; ++h) block(gx + 1, h, gz + 2);
        }
    for (int i = 0; i < 4; ++i) AddStatic(s, s.zoneBox, btVector3(-9.0f + 6.0f * i, 1.0f, -3.0f), true);
    for (int i = 0; i < 8; ++i) {
        const float a = i * 0.785f;
        // Bullet multiplies the two frictions of a contact, so zero here lets walkers slide
        // without drag on any surface.
        auto w = AddBody(s, s.capsule, btVector3(8.0f * std::cos(a), 1.0f, 8.0f * std::sin(a)), 0.0f);
        w->setAngularFactor(btVector3(0, 1, 0));
        s.walkers.push_back(std::move(w));
    }
    for (int i = 0; i < 30; ++i) {
        const btVector3 at(std::sin(i * 1.3f) * 12.0f, 0.5f + (i % 5) * 0.6f, std::cos(i * 2.1f) * 12.0f);
        s.boxes.push_back(AddBody(s, s.smallBox, at, 0.6f));
    }
    s.query.setCollisionShape(&s.probe);
}

// The step of PhysicsIsland.h's GameStep: steer, query, step.
inline void GameStep(Scene& s, bool queries = true) {
    struct Count : btCollisionWorld::ContactResultCallback {
        int hits = 0;
        btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper*, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
            // Called per contact point, so one object can count several times.
            ++hits;
            return 0;
        }
    };
    const float t = s.step * kDt;
    for (size_t i = 0; i < s.walkers.size(); ++i) {
        btRigidBody& w = *s.walkers[i];
        const float a = t * 0.4f + i * 0.785f;
        const btVector3 target(10.0f * std::cos(a), 0.0f, 10.0f * std::sin(a));
        const btVector3 here = w.getWorldTransform().getOrigin();
        btVector3 to = target - here;
        to.setY(0.0f);
        const float len = to.length();
        const btVector3 planar = len > 0.01f ? to * (4.0f / len) : btVector3(0, 0, 0);
        // Setting a velocity does not wake a sleeping body.
        w.activate(true);
        // Keeps the vertical speed so gravity still acts. Walker 0 starts at x = 8 with its target
        // at x = 10, so len is 2 and planar is (4, 0, 0).
        w.setLinearVelocity(btVector3(planar.x(), w.getLinearVelocity().y(), planar.z()));
        if (!queries) continue;
        s.query.setWorldTransform(btTransform(btQuaternion::getIdentity(), here));
        Count count;
        s.world.contactTest(&s.query, count);
        benchmark::DoNotOptimize(count.hits);
        const btVector3 dir = i % 2 == 0 || len <= 0.01f ? btVector3(0, -1, 0)
                                                         : (planar + btVector3(0, -0.2f, 0)).normalized();
        const btVector3 from = here + btVector3(0, 0.5f, 0);
        btCollisionWorld::ClosestRayResultCallback ray(from, from + dir * 10.0f);
        s.world.rayTest(from, from + dir * 10.0f, ray);
        benchmark::DoNotOptimize(ray.m_closestHitFraction);
    }
    // Zero substeps makes Bullet advance by exactly the time passed in, with no accumulator whose
    // rounding could skip or double a step.
    s.world.stepSimulation(kDt, 0, kDt);
    ++s.step;
}

}  // namespace isle::rawbullet
