#pragma once
// The island-sized physics scene of the physics benchmarks, on the engine's
// PhysicsWorld: 3,075 static unit blocks (a round slab three layers deep plus
// pillars), 8 walking capsules steered every step, 30 small boxes, 4
// triggers; per step 8 sphere overlaps and 8 rays. bench/RawBulletIsland.h
// builds the same scene on Bullet directly.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

#include "platform/physics/PhysicsWorld.h"

namespace isle::physics::bench {

constexpr float kDt = 0.02f;
constexpr int kBlockCount = 3075;

struct Scene {
    PhysicsWorld world;
    std::vector<ColliderHandle> blocks;
    std::vector<BodyHandle> walkers;
    std::vector<BodyHandle> boxes;
    int step = 0;
    std::vector<ColliderHandle> overlaps;
};

inline void AddBlock(Scene& s, int x, int y, int z) {
    ColliderDesc d = DefaultColliderDesc();
    d.position = glm::vec3(x, y - 0.5f, z);
    d.layer = 11 + (x * 7 + z * 3 + y) % 4;  // the footstep grounds
    d.userData = s.blocks.size();
    s.blocks.push_back(s.world.CreateCollider(d));
}

inline void BuildScene(Scene& s) {
    constexpr int kRadius = 17;
    for (int y = 0; y > -3; --y) {
        for (int x = -kRadius; x <= kRadius; ++x) {
            for (int z = -kRadius; z <= kRadius; ++z) {
                if (x * x + z * z <= kRadius * kRadius) AddBlock(s, x, y, z);
            }
        }
    }
    // Pillars on a coarse grid until the count is reached.
    for (int gx = -12; gx <= 12 && s.blocks.size() < kBlockCount; gx += 4) {
        for (int gz = -12; gz <= 12 && s.blocks.size() < kBlockCount; gz += 4) {
            if (gx == 0 && gz == 0) continue;
            for (int h = 1; h <= 8 && s.blocks.size() < kBlockCount; ++h) AddBlock(s, gx + 1, h, gz + 2);
        }
    }

    for (int i = 0; i < 4; ++i) {
        ColliderDesc t = DefaultColliderDesc();
        t.shape = BoxShape(glm::vec3(0.0f), glm::vec3(3.0f, 2.0f, 3.0f));
        t.position = glm::vec3(-9.0f + 6.0f * i, 1.0f, -3.0f);
        t.isTrigger = true;
        t.layer = 20;
        s.world.CreateCollider(t);
    }
    for (int i = 0; i < 8; ++i) {
        BodyDesc d = DefaultBodyDesc();
        const float a = i * 0.785f;
        d.position = glm::vec3(8.0f * std::cos(a), 1.0f, 8.0f * std::sin(a));
        d.freezeRotation = AxisLocks{true, false, true};
        const BodyHandle b = s.world.CreateBody(d);
        ColliderDesc c = DefaultColliderDesc();
        c.body = b;
        c.shape = CapsuleShape(glm::vec3(0.0f), 0.35f, 1.8f);
        c.friction = 0.0f;
        c.layer = 8;
        s.world.CreateCollider(c);
        s.walkers.push_back(b);
    }
    for (int i = 0; i < 30; ++i) {
        BodyDesc d = DefaultBodyDesc();
        d.position = glm::vec3(std::sin(i * 1.3f) * 12.0f, 0.5f + (i % 5) * 0.6f, std::cos(i * 2.1f) * 12.0f);
        const BodyHandle b = s.world.CreateBody(d);
        ColliderDesc c = DefaultColliderDesc();
        c.body = b;
        c.shape = BoxShape(glm::vec3(0.0f), glm::vec3(0.4f));
        c.layer = 9;
        s.world.CreateCollider(c);
        s.boxes.push_back(b);
    }
}

// One game step: steer the walkers toward targets that circle the island,
// query around them (unless told not to), then step.
inline void GameStep(Scene& s, bool queries = true) {
    const float t = s.step * kDt;
    for (size_t i = 0; i < s.walkers.size(); ++i) {
        const BodyHandle w = s.walkers[i];
        const float a = t * 0.4f + i * 0.785f;
        const glm::vec3 target(10.0f * std::cos(a), 0.0f, 10.0f * std::sin(a));
        const glm::vec3 here = s.world.Position(w);
        glm::vec3 to = target - here;
        to.y = 0.0f;
        const float len = glm::length(to);
        const glm::vec3 planar = len > 0.01f ? to * (4.0f / len) : glm::vec3(0.0f);
        s.world.SetVelocity(w, glm::vec3(planar.x, s.world.Velocity(w).y, planar.z));

        if (!queries) continue;
        s.world.OverlapSphere(here, 1.5f, kAllLayers, s.overlaps);
        benchmark::DoNotOptimize(s.overlaps.data());
        const glm::vec3 dir = i % 2 == 0 ? glm::vec3(0.0f, -1.0f, 0.0f) : glm::normalize(planar + glm::vec3(0.0f, -0.2f, 0.0f));
        auto hit = s.world.Raycast(here + glm::vec3(0.0f, 0.5f, 0.0f), len > 0.01f ? dir : glm::vec3(0, -1, 0), 10.0f);
        benchmark::DoNotOptimize(hit);
    }
    s.world.Step(kDt);
    benchmark::DoNotOptimize(s.world.Events().data());
    ++s.step;
}

}  // namespace isle::physics::bench
