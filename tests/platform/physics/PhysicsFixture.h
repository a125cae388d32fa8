#pragma once
// A small world for physics scenarios: a floor of unit blocks, boxes, and a
// clock that steps at the engine's 50 Hz.

#include <gtest/gtest.h>

#include <vector>

#include "platform/physics/PhysicsWorld.h"

namespace isle::physics {

inline constexpr float kDt = 0.02f;

class PhysicsTest : public ::testing::Test {
protected:
    // A square slab of (2n+1)^2 static unit blocks, top face at y = 0, centred on x = z = 0.
    std::vector<ColliderHandle> CreateFloor(int n = 3, int layer = 0) {
        std::vector<ColliderHandle> blocks;
        for (int x = -n; x <= n; ++x) {
            for (int z = -n; z <= n; ++z) blocks.push_back(CreateBlock(glm::vec3(x, -0.5f, z), layer));
        }
        return blocks;
    }

    ColliderHandle CreateBlock(glm::vec3 center, int layer = 0, bool trigger = false) {
        ColliderDesc d = DefaultColliderDesc();
        d.position = center;
        d.layer = layer;
        d.isTrigger = trigger;
        d.userData = nextUserData++;
        return world.CreateCollider(d);
    }

    struct Box {
        BodyHandle body;
        ColliderHandle collider;
    };

    Box CreateBox(glm::vec3 position, glm::vec3 size = glm::vec3(1.0f), BodyDesc desc = DefaultBodyDesc(),
                  int layer = 0) {
        desc.position = position;
        Box box;
        box.body = world.CreateBody(desc);
        ColliderDesc c = DefaultColliderDesc();
        c.shape = BoxShape(glm::vec3(0.0f), size);
        c.body = box.body;
        c.layer = layer;
        c.userData = nextUserData++;
        box.collider = world.CreateCollider(c);
        return box;
    }

    static BodyDesc Weightless() {
        BodyDesc d = DefaultBodyDesc();
        d.useGravity = false;
        d.angularDrag = 0.0f;
        return d;
    }

    // Steps whole 0.02 s steps and returns every event seen on the way.
    std::vector<ContactEvent> Simulate(float seconds) {
        std::vector<ContactEvent> all;
        const int steps = static_cast<int>(seconds / kDt + 0.5f);
        for (int i = 0; i < steps; ++i) {
            world.Step(kDt);
            all.insert(all.end(), world.Events().begin(), world.Events().end());
        }
        return all;
    }

    static int CountEvents(const std::vector<ContactEvent>& events, ContactEventType type) {
        int n = 0;
        for (const ContactEvent& e : events) n += e.type == type;
        return n;
    }

    PhysicsWorld world;
    uint64_t nextUserData = 1000;
};

}  // namespace isle::physics
