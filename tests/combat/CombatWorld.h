#pragma once
// A small world on the shipped content, without the game's flow: the
// catalogues, a slab of ground, figures cloned from the first character
// template, and frames of exactly one physics step each.

#include <string>

#include "characters/Character.h"
#include "combat/Arrow.h"
#include "combat/BowController.h"
#include "flow/GamePersistentData.h"
#include "flow/StartupScene.h"
#include "foundation/QVBehaviour.h"
#include "platform/bodies/Collider.h"
#include "platform/bodies/Rigidbody.h"
#include "platform/content/Resources.h"
#include "platform/core/World.h"

namespace isle::test {

struct CombatWorld {
    World world;
    GamePersistentData* data = nullptr;

    CombatWorld() {
        QVBehaviour::ClearRegistryForTests();
        GamePersistentData::ResetInstance();
        RegisterGameComponents(world.components());
        if (GameObject* tpl = world.resources().LoadTemplate("Data/GamePersistentData"))
            data = world.Instantiate(*tpl)->GetComponent<GamePersistentData>();
        Frames(1);
    }

    // Ground cells with their tops at height 0, x and z inclusive.
    void Floor(int x0, int x1, int z0, int z1) {
        GameObject& ground = world.CreateObject("Ground");
        for (int x = x0; x <= x1; ++x)
            for (int z = z0; z <= z1; ++z) {
                GameObject& cell = world.CreateObject("Cell", &ground);
                cell.transform().SetPosition({float(x), -0.5f, float(z)});
                cell.AddComponent<BoxCollider>();
            }
    }
    // A wall one cell thick across z = `z`, from the ground up to `height`.
    void Wall(float z, int height = 3) {
        GameObject& wall = world.CreateObject("Wall");
        wall.transform().SetPosition({0, height / 2.0f, z});
        wall.AddComponent<BoxCollider>().size = glm::vec3(21, float(height), 1);
    }

    // A figure standing at `at`, turned `yaw` degrees from +z towards +x.
    // Its stats may be changed until the next frame, when it starts.
    Character& Figure(glm::vec3 at, float yaw = 0) {
        GameObject* tpl = world.resources().LoadTemplate("Characters/Character0");
        GameObject* o = world.Instantiate(*tpl, at, Transform::EulerToQuat({0, yaw, 0}), nullptr);
        return *o->GetComponent<Character>();
    }
    // A fresh arrow of `kind` at `at` facing along `yaw`, shot by `origin`.
    Arrow& MakeArrow(ArrowType kind, glm::vec3 at, float yaw = 0, Character* origin = nullptr) {
        GameObject* o = world.Instantiate(*data->Arrow(kind)->template_, at, Transform::EulerToQuat({0, yaw, 0}), nullptr);
        Arrow& a = *o->GetComponent<Arrow>();
        a.Origin = origin;
        return a;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(world.time().fixedDeltaTime);
    }
    void Seconds(float s) { Frames(int(s / world.time().fixedDeltaTime + 0.5f)); }
    double Now() const { return world.time().time; }
    // Arrows in the scene, live or stuck.
    size_t ArrowsLeft() {
        size_t n = 0;
        for (GameObject* root : world.RootObjects()) n += root->GetComponentsInChildren<Arrow>().size();
        return n;
    }
};

}  // namespace isle::test
