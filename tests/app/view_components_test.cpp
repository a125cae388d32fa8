// The scene's render components without a GPU: the block cells they hold as
// blocks come, go, overlap and move, the ground a shadow finds, materials
// that stay per object, and the built-in meshes with their recolours.

#include <gtest/gtest.h>

#include <set>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/MeshBuilder.h"
#include "platform/view/BlockRenderer.h"
#include "platform/view/MeshRenderer.h"
#include "platform/view/ViewRegistry.h"
#include "platform/view/bridge/BlockLooks.h"
#include "platform/view/bridge/MeshLibrary.h"

namespace isle::test {
namespace {

// The world has to be declared before the registry reference, because members are initialised in
// that order and the registry is looked up from the world.
struct BlockWorld {
    World world;
    ViewRegistry& registry = ViewRegistry::Of(world);

    // The position is set before the renderer is added, since a block takes its cell when it is
    // enabled and a later move goes unnoticed until Refresh.
    GameObject& Block(glm::vec3 centre, const char* look = "grass", GameObject* parent = nullptr) {
        GameObject& o = world.CreateObject("block", parent);
        o.transform().SetPosition(centre);
        o.AddComponent<BlockRenderer>().look = look;
        return o;
    }
    // The registry answers with an index into its list of looks; an empty string here stands for a
    // cell without a block.
    std::string LookAt(glm::ivec3 cell) {
        auto id = registry.LookAt(cell);
        return id ? registry.looks()[*id] : "";
    }
};

TEST(BlockRenderer, CellsFollowActivityAndDestruction) {
    BlockWorld w;
    GameObject& parent = w.world.CreateObject("map");
    // Centres at x 0, 1 and 2 with y -0.5 fill the cells (0..2, -1, 0). The stone below has no
    // parent, so hiding the map leaves it alone.
    for (int x = 0; x < 3; ++x) w.Block({float(x), -0.5f, 0.0f}, "grass", &parent);
    GameObject& lone = w.Block({0.0f, 0.5f, 0.0f}, "stone");
    EXPECT_EQ(w.registry.blockCount(), 4u);
    EXPECT_EQ(w.LookAt({2, -1, 0}), "grass");  // centred at y -0.5: the cell below the ground's top
    EXPECT_EQ(w.LookAt({0, 0, 0}), "stone");

    parent.SetActive(false);  // a map hidden on Home
    EXPECT_EQ(w.registry.blockCount(), 1u);
    parent.SetActive(true);
    EXPECT_EQ(w.registry.blockCount(), 4u);

    // Switching off only the component frees the cell too, while its object stays active.
    lone.GetComponent<BlockRenderer>()->SetEnabled(false);
    EXPECT_EQ(w.LookAt({0, 0, 0}), "");
    w.world.Destroy(&parent);
    // Destroy marks the map and the flush carries it out, taking the three child blocks along. The
    // stone is already disabled, so the count drops to 0.
    w.world.FlushDestroyed();
    EXPECT_EQ(w.registry.blockCount(), 0u);
}

TEST(BlockRenderer, OverlappingBlocksUncoverEachOtherAndMovesNeedRefresh) {
    BlockWorld w;
    GameObject& under = w.Block({4.0f, 0.5f, 4.0f}, "wood");
    GameObject& over = w.Block({4.02f, 0.49f, 3.98f}, "planks");  // same cell within rounding
    // The block enabled last shows. The one beneath keeps its claim on the cell, which is why
    // hiding the planks brings back the wood without a refresh.
    EXPECT_EQ(w.LookAt({4, 0, 4}), "planks");
    over.SetActive(false);
    EXPECT_EQ(w.LookAt({4, 0, 4}), "wood");

    under.transform().SetPosition({6.0f, 0.5f, 4.0f});
    EXPECT_EQ(w.LookAt({4, 0, 4}), "wood") << "cells are taken on enable, not tracked every frame";
    // Refresh has to give up the old cell as well as take the new one; otherwise the wood would
    // show at both x 4 and x 6.
    under.GetComponent<BlockRenderer>()->Refresh();
    EXPECT_EQ(w.LookAt({4, 0, 4}), "");
    EXPECT_EQ(w.LookAt({6, 0, 4}), "wood");
}

TEST(BlockRenderer, ChangesAreCollectedOnlyWhileTrackedAndOncePerCell) {
    BlockWorld w;
    GameObject& a = w.Block({0, -0.5f, 0});
    // The block was added before tracking began, so its cell is not reported, then or later.
    EXPECT_TRUE(w.registry.TakeChangedCells().empty()) << "nobody drains changes headless";
    w.registry.SetTrackChanges(true);
    a.SetActive(false);
    a.SetActive(true);
    // Three switches of the same block still give one entry for its cell; with the new block
    // beside it that makes two.
    a.SetActive(false);
    w.Block({1, -0.5f, 0});
    auto changed = w.registry.TakeChangedCells();
    // The test relies on no particular order of the changes. Sorting by x is enough because the
    // two cells differ there.
    std::sort(changed.begin(), changed.end(), [](glm::ivec3 p, glm::ivec3 q) { return p.x < q.x; });
    ASSERT_EQ(changed.size(), 2u);
    EXPECT_EQ(changed[0], glm::ivec3(0, -1, 0));
    EXPECT_EQ(changed[1], glm::ivec3(1, -1, 0));
    // Taking the changes also empties the list, so a cell is not handed out twice.
    EXPECT_TRUE(w.registry.TakeChangedCells().empty());
}

TEST(BlockRenderer, GroundBelowFindsTheTopOfTheColumn) {
    BlockWorld w;
    w.Block({0, -0.5f, 0});
    w.Block({0, 1.5f, 0});  // a block floating two cells up
    struct Case {
        glm::vec3 p;
        std::optional<float> ground;
    } cases[] = {
        {{0, 0.0f, 0}, 0.0f},     // standing on the ground
        {{0.4f, 0.1f, -0.4f}, 0.0f},
        {{0, 1.0f, 0}, 0.0f},     // under the floating block
        {{0, 2.1f, 0}, 2.0f},     // on top of it
        {{0, -0.2f, 0}, 0.0f},    // feet sunk into the top a little
        {{3, 0.0f, 0}, std::nullopt},
        {{0, 20.0f, 0}, std::nullopt},  // beyond reach
    };
    for (const Case& c : cases) EXPECT_EQ(w.registry.GroundBelow(c.p, 8.0f), c.ground) << c.p.x << "," << c.p.y;
}

TEST(MeshRenderer, MaterialsAreEachObjectsOwnAndDecideTransparency) {
    World world;
    GameObject& a = world.CreateObject("a");
    MeshRenderer& ra = a.AddComponent<MeshRenderer>();
    ra.mesh = "cube";
    ra.SetColor({1, 0, 0, 1});
    // The copy is made after the colour is set, so both start red; what changes on the copy from
    // here on must not reach the original.
    GameObject* b = world.Instantiate(a);
    ASSERT_NE(b, nullptr);
    MeshRenderer& rb = *b->GetComponent<MeshRenderer>();
    // The see-through switch, as the game's helper makes it.
    rb.material().SetFloat("_Mode", 2);
    rb.material().SetInt("_ZWrite", 0);
    rb.material().EnableKeyword("_ALPHABLEND_ON");
    rb.material().renderQueue = Material::kQueueTransparent;
    rb.SetColor({0, 0, 1, 0.5f});
    EXPECT_TRUE(rb.transparent());
    EXPECT_FALSE(ra.transparent());
    EXPECT_EQ(ra.color(), glm::vec4(1, 0, 0, 1));
    EXPECT_TRUE(rb.material().IsKeywordEnabled("_ALPHABLEND_ON"));
    EXPECT_EQ(ViewRegistry::Of(world).renderers().size(), 2u);
    // An inactive object leaves the registry's list at once, without a frame being run.
    b->SetActive(false);
    EXPECT_EQ(ViewRegistry::Of(world).renderers().size(), 1u);
}

TEST(MeshLibrary, NamesEveryFigureAndPartAndRecoloursTheCharacter) {
    view::MeshLibrary library;
    for (const char* name : {"cube", "bow", "tree", "crate", "anvil", "arrow", "bear", "bee", "bird",
                             "character.body", "character.head", "character.arm.left", "character.leg.right",
                             "bear.leg.fl", "bird.wing.left", "tree.canopy"})
        EXPECT_NE(library.Find(name), nullptr) << name;
    EXPECT_EQ(library.Find("dragon"), nullptr);
    // Comparing the pointers shows that both names lead to one and the same mesh, not to two equal
    // ones.
    EXPECT_EQ(library.Find("character.arm.left"), library.Find("character.arm.right")) << "mirrored parts share";

    // The character's paints carry palette slots (skin 1, hair 2, trousers
    // 3, shoes 4); the eyes and tinted cloth keep their own colours.
    const render::MeshData& head = *library.Find("character.head");
    // There is one slot entry per vertex, so the two arrays must stay the same length.
    ASSERT_EQ(head.paletteSlots.size(), head.positions.size());
    std::set<int> slots;
    size_t unslotted = 0;
    for (const auto& p : head.paletteSlots) {
        // Slot 0 means the vertex is outside the palette and keeps its own colour, so it is
        // counted apart from the real slots.
        if (p.slot) slots.insert(p.slot);
        else ++unslotted;
    }
    EXPECT_EQ(slots, (std::set<int>{1, 2})) << "a head has skin and hair";
    EXPECT_GT(unslotted, 0u) << "eyes keep their own colours";
    const render::MeshData& leg = *library.Find("character.leg.left");
    std::set<int> legSlots;
    for (const auto& p : leg.paletteSlots) legSlots.insert(p.slot);
    // Other slots, 0 included, may appear on a leg, so only the presence of 3 and 4 is checked.
    EXPECT_TRUE(legSlots.count(3) && legSlots.count(4)) << "trousers and shoes";
    EXPECT_TRUE(library.Find("tree")->paletteSlots.empty()) << "only the character is recolourable";

    Material look;
    look.SetColor("_Skin", {0.2f, 0.1f, 0.05f, 1});
    look.SetColor("_Shoes", {0.9f, 0.9f, 0.1f, 1});
    const auto palette = view::MeshLibrary::Palette(look);
    // Slot n sits at palette[n - 1]: skin, slot 1, comes first and shoes, slot 4, last. Alpha 0
    // marks a colour the material does not set.
    EXPECT_EQ(palette[0], glm::vec4(0.2f, 0.1f, 0.05f, 1));
    EXPECT_EQ(palette[1].a, 0.0f) << "no hair colour: the mesh's own";
    EXPECT_EQ(palette[2].a, 0.0f);
    EXPECT_EQ(palette[3], glm::vec4(0.9f, 0.9f, 0.1f, 1));
}

TEST(BlockLooks, EveryShippedBlockTemplateNamesAKnownLook) {
    size_t templates = 0;
    // The path is relative, so the test has to run from the folder that holds assets;
    // directory_iterator throws if the folder is not found.
    for (const auto& entry : std::filesystem::directory_iterator("assets/Blocks")) {
        std::ifstream in(entry.path());
        const nlohmann::json doc = nlohmann::json::parse(in);
        std::string look;
        for (const auto& c : doc["object"]["components"])
            if (c["type"] == "BlockRenderer") look = c["look"].get<std::string>();
        EXPECT_TRUE(view::BlockKindForLook(look).has_value()) << entry.path() << " look '" << look << "'";
        ++templates;
    }
    // Without a lower bound, an empty folder would pass because the loop above checks nothing.
    EXPECT_GE(templates, 10u);
    // The look's name is matched without regard to case.
    EXPECT_EQ(view::BlockKindForLook("grass"), view::BlockKindForLook("GRASS"));
    EXPECT_FALSE(view::BlockKindForLook("lava").has_value());
}

}  // namespace
}  // namespace isle::test
