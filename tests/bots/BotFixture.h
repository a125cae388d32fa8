#pragma once
// Bots on a slab of ground in the gathering world: a bot clones its figure
// from the shipped templates, its combat is a recording stand-in, and the map
// object stands in as the round's map. Decisions are driven by hand in most
// tests (strategies are plain objects), the physics by stepping frames.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "../gathering/GatherFixture.h"
#include "bots/Bot.h"
#include "characters/Character.h"
#include "characters/Player.h"
#include "flow/DataManager.h"
#include "gathering/Inventory.h"
#include "platform/prefs/PreferenceStore.h"

namespace isle::test {

// Records what the brain asks of the bow and the anvils; its arrows are set by the test.
struct RecordingCombat : BotCombat {
    int arrows = 0;
    int raises = 0, lowers = 0, throws = 0;
    struct Craft {
        ArrowType arrow;
        BlockType material;
    };
    std::vector<Craft> crafts;
    std::vector<GameObject*> anvils;

    bool HasArrow(Character&) override { return arrows > 0; }
    int ArrowCount(Character&) override { return arrows; }
    void RaiseBow(Character&) override { ++raises; }
    void LowerBow(Character&) override { ++lowers; }
    void ThrowArrow(Character&) override {
        ++throws;
        if (arrows > 0) --arrows;
    }
    void CraftArrow(Character&, ArrowType arrow, BlockType material) override { crafts.push_back({arrow, material}); }
    std::vector<GameObject*> Anvils(Map&) override { return anvils; }
};

struct BotWorld : GatherWorld {
    explicit BotWorld(int savedLevel = 1) {
        world.prefs().SetInt("LEVEL1", savedLevel);
        world.CreateObject("DataManager").AddComponent<DataManager>();
    }

    Map& mapComponent() { return *map->GetComponent<Map>(); }

    // A bot standing at `at`, facing `yawDegrees` about the vertical (0 faces +z).
    Bot& SpawnBot(glm::vec3 at, float yawDegrees = 0, std::shared_ptr<RecordingCombat> combat = nullptr) {
        GameObject* clone = Spawn("Templates/Bot", at, yawDegrees);
        Bot* bot = clone ? clone->GetComponent<Bot>() : nullptr;
        if (!bot) throw std::runtime_error("no bot template");
        bot->SetCombat(combat ? combat : std::make_shared<RecordingCombat>());
        // The cases are written for the construction range; the shipped
        // template reaches across its islands.
        bot->data.attackRange = BotData{}.attackRange;
        mapComponent().Bots().emplace_back(bot);
        return *bot;
    }
    RecordingCombat& combatOf(Bot& bot) { return dynamic_cast<RecordingCombat&>(bot.combat()); }
    Character& figure(Bot& bot) { return *bot._Character(); }
    // A figure that is no bot's, as the player's or a rival's stand-in, joined to the round.
    Character& SpawnFigure(glm::vec3 at) {
        GameObject* clone = Spawn("Characters/Character0", at);
        Character* c = clone ? clone->GetComponent<Character>() : nullptr;
        if (!c) throw std::runtime_error("no character template");
        Join(*c);
        return *c;
    }
    void Join(Character& c) { mapComponent().Characters().emplace_back(&c); }
    // The player's object, holding `figure` as its character.
    void MakePlayer(Character& figure) {
        Player& player = world.CreateObject("Player").AddComponent<Player>();
        Frames(1);
        player.SetCharacter(&figure, false);
    }
    void Give(Bot& bot, BlockType type, int count) {
        if (count > 0) figure(bot)._Inventory->AddResource(type, count);
    }
    // A positioned anvil under the map, as the map content places them.
    GameObject& Anvil(glm::vec3 at) {
        GameObject* container = nullptr;
        for (Transform* t : map->transform().children())
            if (t->gameObject().name() == "Anvils") container = &t->gameObject();
        if (!container) container = &world.CreateObject("Anvils", map);
        GameObject& anvil = world.CreateObject("Anvil", container);
        anvil.transform().SetPosition(at);
        return anvil;
    }
    glm::vec3 Flat(glm::vec3 v) { return {v.x, 0, v.z}; }
};

}  // namespace isle::test
