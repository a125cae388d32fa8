#pragma once
// A small world over the shipped content for gathering and building: the
// services (sound and haptics that tests can count), the catalogues, and a
// map object that owns a slab of ground and whatever is spawned during the
// test. No game state machine: the map stands in as the round's map.

#include <string>

#include "flow/BlockLayers.h"
#include "flow/GamePersistentData.h"
#include "flow/Map.h"
#include "flow/StartupScene.h"
#include "foundation/QVBehaviour.h"
#include "platform/bodies/Collider.h"
#include "platform/bodies/PhysicsScene.h"
#include "platform/bodies/Rigidbody.h"
#include "platform/content/Resources.h"
#include "platform/core/World.h"
#include "services/QVManager.h"
#include "services/SoundManager.h"
#include "services/VibrationManager.h"

namespace isle::test {

struct CountingHaptics : Haptics {
    int taps = 0;
    void SoftImpact() override { ++taps; }
};

struct GatherWorld {
    CountingHaptics haptics;  // outlives the world
    World world;
    GameObject* map = nullptr;

    GatherWorld() {
        QVBehaviour::ClearRegistryForTests();
        GamePersistentData::ResetInstance();
        world.SetAssetRoot("assets");
        world.SetHaptics(&haptics);
        RegisterGameComponents(world.components());
        RegisterBlockLayers(world.resources());
        GameObject& services = world.CreateObject("QVManager");
        QVManager& qv = services.AddComponent<QVManager>();
        qv.soundManager = &services.AddComponent<SoundManager>();
        qv.vibrationManager = &services.AddComponent<VibrationManager>();
        if (GameObject* data = world.resources().LoadTemplate("Data/GamePersistentData")) world.Instantiate(*data);
        map = &world.CreateObject("Map");
        map->AddComponent<Map>();
        Frames(1);  // a map hides itself at its first frame, until its round starts
        map->SetActive(true);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(1.0f / 60.0f);
    }
    void Seconds(float s) { Frames(int(s * 60 + 0.5f)); }
    double Now() const { return world.time().time; }
    GamePersistentData& data() { return *GamePersistentData::Instance; }

    // Ground cells (tops at height 0) over x0..x1, z0..z1, under the map.
    void Ground(int x0, int x1, int z0, int z1) {
        for (int x = x0; x <= x1; ++x)
            for (int z = z0; z <= z1; ++z) {
                GameObject& cell = world.CreateObject("ground", map);
                cell.transform().SetPosition({float(x), -0.5f, float(z)});
                cell.AddComponent<BoxCollider>();
            }
    }
    // A clone of a shipped template under the map.
    GameObject* Spawn(const std::string& path, glm::vec3 at, float yawDegrees = 0) {
        GameObject* tpl = world.resources().LoadTemplate(path);
        if (!tpl) return nullptr;
        glm::quat turn = glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0));
        return world.Instantiate(*tpl, at, turn, map);
    }
    size_t Plays(const std::string& prefix) const {
        size_t n = 0;
        for (auto& p : const_cast<World&>(world).silentAudio().plays) n += p.clip.starts_with(prefix);
        return n;
    }
    size_t MapChildren(const std::string& name) const {
        size_t n = 0;
        for (Transform* t : map->transform().children())
            n += t->gameObject().name() == name && !t->gameObject().isDestroyPending();
        return n;
    }
};

}  // namespace isle::test
