// The shipped islands and block templates (assets/), and the generator that
// expands a map's block layers. The maps are made by scripts/gen_maps.py;
// these tests hold them to what the game relies on. Blocks are colliders,
// so the whole file needs the physics components (native builds for now).

#include <gtest/gtest.h>

#if ISLEFALL_HAS_PHYSICS

#include <chrono>
#include <cmath>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "combat/Anvil.h"
#include "flow/BlockLayers.h"
#include "flow/Map.h"
#include "flow/StartupScene.h"
#include "gathering/Block.h"
#include "gathering/Box.h"
#include "gathering/BreakableBlock.h"
#include "gathering/Pickup.h"
#include "gathering/Tree.h"
#include "platform/bodies/Rigidbody.h"
#include "wildlife/Bird.h"
#include "platform/bodies/Collider.h"
#include "platform/bodies/PhysicsScene.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/Resources.h"
#include "platform/content/TemplateLoader.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/anim/Animator.h"
#include "platform/view/ViewComponents.h"
#include "wildlife/Bear.h"

namespace isle::test {
namespace {

// The maps are Maps/Map0 to Maps/Map4. The count also sizes the fixture's slots and sets the range
// of the test parameter, so a sixth map is tested once this is 6.
constexpr int kMapCount = 5;
// A fixed point, not read from the maps: each of them must have ground below it. It floats half a
// unit over the ground's tops at 0.
const glm::vec3 kPlayerSpawn{0, 0.5f, -36};

// A world over the real assets that knows every component type the game does.
struct ContentWorld {
    World world;
    // The order matters only in that all of this precedes the first load: templates name component
    // types, and the maps' "generate" entries name the BlockLayers generator.
    ContentWorld() {
        world.SetAssetRoot("assets");
        RegisterGameComponents(world.components());
        RegisterBlockLayers(world.resources());
    }
    GameObject* Load(const std::string& path) { return world.resources().LoadTemplate(path); }
    // The template built from `text`, or null with the loader's errors in `errors`.
    GameObject* LoadText(const std::string& text, std::vector<std::string>* errors = nullptr) {
        // The loader lives only for this call, so its errors are copied out before it goes. The
        // file name is just a label, as the text comes from memory.
        TemplateLoader loader(world, world.resources(), "test.json");
        GameObject* root = loader.Load(text);
        if (errors) *errors = loader.errors();
        return root;
    }
};

// Looks at direct children only and gives the first of that name, or null.
GameObject* Child(const GameObject& o, std::string_view name) {
    for (Transform* t : o.transform().children())
        if (t->gameObject().name() == name) return &t->gameObject();
    return nullptr;
}

// Null counts as no children, so the result of a failed Child lookup can be passed straight in and
// fails a minimum check instead of crashing.
size_t ChildCount(const GameObject* o) { return o ? o->transform().children().size() : 0; }

size_t ErrorLines(const ScopedLogCapture& capture) {
    size_t n = 0;
    for (const LogLine& line : capture.Lines()) n += line.level == LogLevel::Error;
    return n;
}

std::string MapPath(int i) { return "Maps/Map" + std::to_string(i); }

// The ground (or block) a ray straight down from just above `p` meets within `reach`.
std::optional<RaycastHit> BlockBelow(World& world, glm::vec3 p, float reach = 1.0f) {
    // The ray starts 0.1 higher so that a point lying exactly on a top still meets it, and is 0.1
    // longer so that `reach` counts from `p`. With p at height 0.5 and a reach of 1 it runs from
    // 0.6 down to -0.5.
    auto hit = PhysicsScene::Of(world).Raycast(p + glm::vec3(0, 0.1f, 0), {0, -1, 0}, reach + 0.1f);
    // Only the first thing met counts: a prop lying over the ground gives no block, even with
    // ground beneath it. The parents are searched too, since a block's collider may sit on a child
    // object.
    if (hit && !hit->collider->gameObject().GetComponentInParent<Block>()) return std::nullopt;
    return hit;
}

TEST(BlockTemplates, EachHasAUnitBoxABlockAndItsFootstepLayer) {
    ContentWorld w;
    using B = BlockType;
    // The ten block kinds are the catalogue's templates and carry their own
    // kind; ground looks carry the closest one. Layers 11 to 14 pick the
    // wooden, stone, sand and snow footsteps (Wood and Stone are what
    // building lays); 4 is water.
    const std::tuple<const char*, B, int> kTemplates[] = {
        {"Wood", B::Wood, 11},          {"Stone", B::Stone, 12},         {"Gold", B::Gold, 0},
        {"WoodWhite", B::WoodWhite, 0}, {"Cactus", B::Cactus, 0},       {"Sandstone", B::Sandstone, 0},
        {"Sapphire", B::Sapphire, 0},   {"Fruit", B::Fruit, 0},         {"WoodSavana", B::WoodSavana, 0},
        {"Diam", B::Diam, 0},           {"Grass", B::Wood, 0},          {"Dirt", B::Wood, 0},
        {"Leaves", B::Fruit, 0},        {"Planks", B::Wood, 11},        {"StoneGround", B::Stone, 12},
        {"Sand", B::Sandstone, 13},     {"Snow", B::Stone, 14},         {"Water", B::Sapphire, 4},
    };
    ScopedLogCapture capture;
    // The folder's size is held to the table's, so a new template fails here until it gets a row.
    EXPECT_EQ(w.world.resources().LoadTemplateFolder("Blocks").size(), std::size(kTemplates))
        << "a block template without a row here goes unchecked";
    for (auto [name, kind, layer] : kTemplates) {
        SCOPED_TRACE(name);
        GameObject* t = w.Load(std::string("Blocks/") + name);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->layer(), layer);
        auto* box = t->GetComponent<BoxCollider>();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->size, glm::vec3(1));
        EXPECT_EQ(box->center, glm::vec3(0)) << "the origin is the cell's centre";
        EXPECT_FALSE(box->isTrigger);
        Block* block = t->GetComponent<Block>();
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->_BlockType(), kind);
    }
    EXPECT_EQ(ErrorLines(capture), 0u);
}

TEST(BlockLayers, ExpandsColumnsRowsAndLayersIntoNamedCells) {
    ContentWorld w;
    // Two layers of two rows with two columns. The S is in column 1, row 0, layer 0, so it lands
    // at -1 + 1 = 0, -0.5 and 2; its height rounds down to -1, which makes the name S_0_-1_2. The
    // lone G of the second layer is one higher, at 0.5, and is named with 0.
    GameObject* root = w.LoadText(R"({"object": {"name": "Patch", "generate": {"type": "BlockLayers",
        "palette": {"G": "Blocks/Grass", "S": "Blocks/Sand"}, "origin": [-1, -0.5, 2],
        "layers": [["GS", " G"], ["G ", "  "]]}}})");
    ASSERT_NE(root, nullptr);
    // x = column, z = row, y = layer (lowest first); named from the centre rounded down.
    const std::tuple<const char*, glm::vec3, int> kCells[] = {
        {"G_-1_-1_2", {-1, -0.5f, 2}, 0},
        {"S_0_-1_2", {0, -0.5f, 2}, 13},
        {"G_0_-1_3", {0, -0.5f, 3}, 0},
        {"G_-1_0_2", {-1, 0.5f, 2}, 0},
    };
    // Four of the eight places hold a letter. The exact count also rules out extra cells, which
    // the lookups by name below would not notice.
    ASSERT_EQ(ChildCount(root), std::size(kCells)) << "spaces are empty cells";
    for (auto [name, position, layer] : kCells) {
        SCOPED_TRACE(name);
        GameObject* cell = Child(*root, name);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->transform().localPosition(), position);
        EXPECT_EQ(cell->layer(), layer) << "a clone of its palette template";
        ASSERT_NE(cell->GetComponent<Block>(), nullptr);
        EXPECT_NE(cell->GetComponent<BoxCollider>(), nullptr);
    }
    EXPECT_EQ(Child(*root, "S_0_-1_2")->GetComponent<Block>()->_BlockType(), BlockType::Sandstone);
}

TEST(BlockLayers, RefusesBadInputNamingWhereItIs) {
    // The members after "type", and the start of the error expected for them.
    const std::tuple<const char*, const char*> kCases[] = {
        {R"("palette": {"G": "Blocks/Grass"}, "layers": [["GX"]])",
         "/generate/layers/0/0: column 1: 'X' is not in the palette"},
        {R"("palette": {"G": "Blocks/NoSuchBlock"}, "layers": [["G"]])",
         "/generate/palette/G: template 'Blocks/NoSuchBlock'"},
        {R"("palette": {"GG": "Blocks/Grass"}, "layers": [["G"]])",
         "/generate/palette/GG: a palette key is one character"},
        {R"("palette": {"G": "Blocks/Grass"}, "layers": [["GG", "G"]])",
         "/generate/layers/0/1: 1 columns where the first row has 2"},
        {R"("palette": {"G": "Blocks/Grass"}, "layers": [["G"], ["G", "G"]])",
         "/generate/layers/1: 2 rows where the first layer has 1"},
        {R"("palette": {"G": "Blocks/Grass"}, "layers": [["G", 3]])", "/generate/layers/0/1: expected a row string"},
        {R"("palette": {"G": "Blocks/Grass"}, "origin": [0, 0], "layers": [["G"]])",
         "/generate/origin: expected [x, y, z]"},
        {R"("palette": {"G": "Blocks/Grass"}, "origin": [1e40, 0, 0], "layers": [["G"]])",
         "/generate/origin: expected [x, y, z], each within 1000000"},
        {R"("palette": {"G": "Blocks/Grass"}, "origin": [0, -3e9, 0], "layers": [["G"]])",
         "/generate/origin: expected [x, y, z], each within 1000000"},
        {R"("palette": {"G": "Blocks/Grass"}, "layers": [])", "/generate/layers: expected a list of layers"},
        {R"("palette": {"G": "Blocks/Grass"}, "rows": [["G"]])", "/generate/rows: not a BlockLayers property"},
    };
    for (auto [members, error] : kCases) {
        SCOPED_TRACE(members);
        // Each case gets a new world, so neither objects nor templates from one case can affect
        // the next one's count.
        ContentWorld w;
        ScopedLogCapture capture;
        // Grass is loaded before the count is taken, because a loaded template has objects of its
        // own. Loaded first inside LoadText, it would raise the count and look like cells left
        // behind.
        ASSERT_NE(w.Load("Blocks/Grass"), nullptr);
        const size_t objects = w.world.ObjectCount();
        std::vector<std::string> errors;
        std::string text =
            std::string(R"({"object": {"name": "Bad", "generate": {"type": "BlockLayers", )") + members + "}}}";
        EXPECT_EQ(w.LoadText(text, &errors), nullptr);
        bool found = false;
        // The table's places start at "generate", so "/object" is put in front. One error with the
        // right start is enough; the wording after it and further errors are left open.
        for (const std::string& e : errors) found = found || e.starts_with(std::string("/object") + error);
        EXPECT_TRUE(found) << "errors: " << ::testing::PrintToString(errors);
        EXPECT_EQ(w.world.ObjectCount(), objects) << "a refused template leaves no cells behind";
    }
}

TEST(BlockComponent, FindsItsColliderAtCreationAndSwitchesIt) {
    World world;
    GameObject& cell = world.CreateObject("cell");
    cell.transform().SetPosition({3, -0.5f, 3});
    GameObject& shape = world.CreateObject("shape", &cell);
    BoxCollider& box = shape.AddComponent<BoxCollider>();
    // The block is added last because it looks for its collider when it is created; the box must
    // already be there.
    Block& block = cell.AddComponent<Block>();
    EXPECT_EQ(block.collider(), &box) << "the first collider on the object or below it";
    ASSERT_TRUE(BlockBelow(world, {3, 0, 3}));

    block.EnableCollider(false);
    EXPECT_FALSE(box.enabled());
    // A plain ray instead of BlockBelow, which also gives nothing when it meets something that is
    // not a block. Here nothing at all may be hit.
    EXPECT_FALSE(PhysicsScene::Of(world).Raycast({3, 1, 3}, {0, -1, 0}, 5)) << "out of every query";
    block.EnableCollider(true);
    EXPECT_TRUE(BlockBelow(world, {3, 0, 3}));

    Block& bare = world.CreateObject("bare").AddComponent<Block>();
    EXPECT_EQ(bare.collider(), nullptr);
    bare.EnableCollider(false);  // nothing to switch: no effect, no crash
}

// One shipped map, loaded and cloned into the scene once for all its checks.
struct LoadedMap {
    // Owns the world that `map` and `clone` point into, so both pointers are good only as long as
    // this object lives.
    ContentWorld w;
    GameObject* map = nullptr;
    GameObject* clone = nullptr;
    std::vector<std::string> errors;

    explicit LoadedMap(int index) {
        // Captures both the load and the cloning. The capture ends with the constructor, so the
        // error lines are copied into `errors`, where the first test of the suite reads them.
        ScopedLogCapture capture;
        auto started = std::chrono::steady_clock::now();
        map = w.Load(MapPath(index));
        // A map that fails to load leaves both pointers null; the tests therefore assert on
        // `clone` before they use either.
        clone = map ? w.world.Instantiate(*map) : nullptr;
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        for (const LogLine& line : capture.Lines())
            if (line.level == LogLevel::Error) errors.push_back(line.text);
        std::cout << "[ content  ] " << MapPath(index) << ": load + clone " << ms << " ms\n";
    }
};

// The tests of one map share a single loaded world, as loading is the slow part. They must only
// read it: a moved or broken object would still be so in the next test, and the order of tests
// would begin to matter.
class MapContent : public ::testing::TestWithParam<int> {
protected:
    static std::unique_ptr<LoadedMap>& Slot(int i) {
        // Static inside the function, so the slots outlast the fixture objects, which are made
        // anew for each test.
        static std::unique_ptr<LoadedMap> maps[kMapCount];
        return maps[i];
    }
    // Frees the worlds when the suite ends instead of leaving them to the destruction of statics
    // at exit. Slots that were never filled are null, and resetting them does nothing.
    static void TearDownTestSuite() {
        for (int i = 0; i < kMapCount; ++i) Slot(i).reset();
    }
    void SetUp() override {
        auto& slot = Slot(GetParam());
        // The first test to run for a map loads it and later ones find it ready, so any test can
        // also be run by itself.
        if (!slot) slot = std::make_unique<LoadedMap>(GetParam());
        m = slot.get();
        map = m->map;
        clone = m->clone;
    }
    // The ground's tops are at height 0.
    bool OnGround(glm::vec3 p, float reach) {
        auto hit = BlockBelow(m->w.world, p, reach);
        // The height is checked as well as the hit: a block whose top is at 1, such as one of a
        // tree, is met by the ray but is not ground.
        return hit && std::abs(hit->point.y) < 0.05f;
    }
    // A missing container is noted as a failure and the whole clone stands in for it, so callers
    // always get an object to loop over. ASSERT cannot be used here because it returns without a
    // value.
    GameObject& Container(const char* name) {
        GameObject* o = Child(*clone, name);
        EXPECT_NE(o, nullptr) << name;
        return o ? *o : *clone;
    }

    LoadedMap* m = nullptr;
    GameObject* map = nullptr;
    GameObject* clone = nullptr;
};

TEST_P(MapContent, LoadsCleanlyWithItsBlocksOnTheBuildingGrid) {
    EXPECT_TRUE(m->errors.empty()) << ::testing::PrintToString(m->errors);
    ASSERT_NE(clone, nullptr);
    // This test reads the template, not the clone in the scene; positions are the same to it, and
    // the ray tests are the ones that need the clone.
    Map* component = map->GetComponent<Map>();
    ASSERT_NE(component, nullptr);
    ASSERT_TRUE(component->spawnContainer);
    EXPECT_EQ(ChildCount(component->spawnContainer.get()), 7u) << "one spawn point per bot";

    // Built blocks go on integer x and z with the ground's tops at 0: every
    // map block sits on that grid (half-integer y), one per cell.
    std::vector<Block*> blocks = map->GetComponentsInChildren<Block>(true);
    std::set<std::tuple<int, int, int>> cells;
    size_t offGrid = 0, shared = 0;
    for (Block* b : blocks) {
        glm::vec3 p = b->transform().position();
        // Heights are shifted by half a unit before rounding, so that whole numbers are the ones
        // off the grid. A centre at -0.5 becomes -1 and passes; a centre at 0 becomes -0.5, which
        // is half a unit from the nearest whole number and is counted.
        offGrid += std::abs(p.x - std::round(p.x)) > 1e-4f || std::abs(p.z - std::round(p.z)) > 1e-4f ||
                   std::abs(p.y - 0.5f - std::round(p.y - 0.5f)) > 1e-4f;
        // Inserting into the set fails when the cell is taken, and each failure counts one shared
        // cell. The height is rounded down, so centres at -0.5 and 0.5 fall into cells -1 and 0,
        // as in the names of generated cells.
        shared += !cells.emplace(int(std::round(p.x)), int(std::floor(p.y)), int(std::round(p.z))).second;
    }
    EXPECT_EQ(offGrid, 0u);
    EXPECT_EQ(shared, 0u) << "two blocks in one cell";
    // Wide limits on purpose: they catch layers that came out mostly empty or a map that grew out
    // of hand, and leave room for ordinary edits.
    EXPECT_GE(blocks.size(), 1500u);
    EXPECT_LE(blocks.size(), 3500u);
    std::cout << "[ content  ] " << MapPath(GetParam()) << ": " << blocks.size() << " blocks\n";
}

TEST_P(MapContent, HoldsTheRoundsPropsCreaturesAndTrees) {
    ASSERT_NE(clone, nullptr);
    for (const char* container : {"Anvils", "Crates", "Bears", "Hives", "Birds", "Trees"})
        EXPECT_GE(ChildCount(&Container(container)), 1u) << container;
    for (Transform* bear : Container("Bears").transform().children())
        EXPECT_GE(ChildCount(Child(bear->gameObject(), "Points")), 2u) << bear->gameObject().name();
    // A tree's direct children are its blocks, a trunk among them.
    for (Transform* tree : Container("Trees").transform().children()) {
        size_t trunk = 0, other = 0;
        for (Transform* part : tree->children()) {
            Block* b = part->gameObject().GetComponent<Block>();
            other += b == nullptr;
            // A part without a block is given Stone, which is not a trunk kind, so it counts under
            // `other` only and the loop goes on without touching a null block.
            BlockType k = b ? b->_BlockType() : BlockType::Stone;
            trunk += k == BlockType::Wood || k == BlockType::WoodWhite || k == BlockType::WoodSavana ||
                     k == BlockType::Cactus;
        }
        EXPECT_EQ(other, 0u) << tree->gameObject().name();
        EXPECT_GE(trunk, 1u) << tree->gameObject().name();
    }
    // Looked up with Child and not Container, since only the first map must have a tutorial and
    // Container would report a failure on the others.
    GameObject* tutorial = Child(*clone, "Tutorial");
    if (GetParam() != 0) return;
    ASSERT_NE(tutorial, nullptr) << "the first map teaches the game";
    auto& steps = tutorial->transform().children();
    ASSERT_GE(steps.size(), 2u);
    for (size_t k = 0; k < steps.size(); ++k)
        EXPECT_EQ(steps[k]->gameObject().activeSelf(), k == 0) << "only the first step starts live";
}

// What a pickup template gives when grabbed, with its physical parts checked.
std::optional<BlockType> PickupKind(const GameObject* tpl) {
    // Any missing part gives an empty result. Compared with a kind, an empty result is never
    // equal, so callers' EXPECT_EQ covers the tag, body, collider and kind in one check.
    if (!tpl || !tpl->CompareTag("Pickup") || !tpl->GetComponent<Rigidbody>() || !tpl->GetComponent<Collider>())
        return std::nullopt;
    const Pickup* p = tpl->GetComponent<Pickup>();
    if (!p) return std::nullopt;
    return p->_BlockType();
}

TEST_P(MapContent, EveryBreakableCanBeStruckAndDropsPickups) {
    ASSERT_NE(clone, nullptr);
    // Tag and collider must be on the same object; a collider further down, on one of a tree's
    // blocks for instance, does not count.
    auto struck = [](const GameObject& o) { return o.CompareTag("Breakable") && o.GetComponent<Collider>(); };
    for (Transform* t : Container("Trees").transform().children()) {
        SCOPED_TRACE(t->gameObject().name());
        Tree* tree = t->gameObject().GetComponent<Tree>();
        ASSERT_NE(tree, nullptr);
        EXPECT_TRUE(struck(t->gameObject()));
        EXPECT_EQ(tree->GetBreakType(), BreakType::Axe);
        EXPECT_EQ(PickupKind(tree->_pickup.get()), BlockType::Wood) << "trees give what bridges are built of";
        size_t dropping = 0;
        // Takes it that every part has a block, which HoldsTheRoundsPropsCreaturesAndTrees checks
        // separately.
        for (Transform* part : t->children())
            dropping += part->gameObject().GetComponent<Block>()->_BlockType() == tree->_blockToDrop;
        EXPECT_GE(dropping, 1u) << "its trunk is of the type it drops for";
    }
    // Counted across all clusters, because an empty container or empty clusters would pass the
    // loops below without a single check.
    size_t ores = 0;
    for (Transform* cluster : Container("Ores").transform().children())
        for (Transform* cell : cluster->children()) {
            SCOPED_TRACE(cell->gameObject().name());
            ++ores;
            auto* b = cell->gameObject().GetComponent<BreakableBlock>();
            ASSERT_NE(b, nullptr);
            EXPECT_TRUE(struck(cell->gameObject()));
            EXPECT_EQ(b->GetBreakType(), BreakType::Pickaxe);
            EXPECT_EQ(PickupKind(b->_pickup.get()), cell->gameObject().GetComponent<Block>()->_BlockType())
                << "an ore gives its own kind";
        }
    EXPECT_GE(ores, 1u);
    for (Transform* t : Container("Crates").transform().children()) {
        SCOPED_TRACE(t->gameObject().name());
        Box* box = t->gameObject().GetComponent<Box>();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(struck(t->gameObject()));
        // An ASSERT, as the lines below go through both references.
        ASSERT_TRUE(box->model && box->fractures);
        EXPECT_FALSE(box->fractures->activeSelf()) << "the pieces wait for the break";
        // The pieces are switched off until the break, so the search has to be told, with true, to
        // take in inactive objects.
        EXPECT_GE(box->fractures->GetComponentsInChildren<Rigidbody>(true).size(), 2u);
        ASSERT_FALSE(box->objectsPossibles.empty());
        // Asks only that each candidate is a complete pickup; which kind it gives is left to the
        // map.
        for (auto& candidate : box->objectsPossibles) EXPECT_TRUE(PickupKind(candidate.get()));
    }
}

TEST_P(MapContent, FiguresAndPropsStandOnGround) {
    ASSERT_NE(clone, nullptr);
    // From half a unit up, a reach of 1 ends at -0.5, well past the tops at 0.
    EXPECT_TRUE(OnGround(kPlayerSpawn, 1)) << "the player's spawn point";
    EXPECT_TRUE(OnGround({0, 0, 0}, 1)) << "the centre, where bots gather";
    for (Transform* spawn : Container("Spawns").transform().children()) {
        glm::vec3 p = spawn->position();
        EXPECT_TRUE(OnGround(p, 1)) << spawn->gameObject().name();
        // Flattened to the horizontal, so a spawn point's tilt or height does not affect the
        // comparison with the direction to the centre.
        glm::vec3 facing = glm::normalize(glm::vec3(spawn->forward().x, 0, spawn->forward().z));
        // The way to the centre is the position negated: a point at z = -20 must face +z. A dot
        // product of 0.99 allows about 8 degrees either way.
        EXPECT_GT(glm::dot(facing, glm::normalize(glm::vec3(-p.x, 0, -p.z))), 0.99f)
            << spawn->gameObject().name() << " faces the centre";
    }
    for (const char* container : {"Anvils", "Crates"})
        for (Transform* prop : Container(container).transform().children())
            EXPECT_TRUE(OnGround(prop->position(), 0.5f)) << prop->gameObject().name();
    for (Transform* bear : Container("Bears").transform().children()) {
        EXPECT_TRUE(OnGround(bear->position(), 0.5f)) << bear->gameObject().name();
        for (Transform* point : Child(bear->gameObject(), "Points")->transform().children())
            EXPECT_TRUE(OnGround(point->position(), 0.5f))
                << bear->gameObject().name() << "/" << point->gameObject().name();
    }
    for (Transform* bird : Container("Birds").transform().children()) {
        const std::string& name = bird->gameObject().name();
        // BlockBelow and not OnGround, since a perch is above height 0. The short reach means that
        // the bird sits on the block instead of hovering over it.
        EXPECT_TRUE(BlockBelow(m->w.world, bird->position(), 0.2f)) << name << " perches on a tree";
        // It flies off over the sea, clear of the island, and never through its own model.
        Bird* component = bird->gameObject().GetComponent<Bird>();
        ASSERT_TRUE(component && component->flyPos) << name;
        glm::vec3 to = component->flyPos->transform().position();
        // The long reach keeps a high destination from passing merely because the island lies too
        // far below it.
        EXPECT_FALSE(BlockBelow(m->w.world, to, 100)) << name << " flies out over the sea";
        EXPECT_GT(to.y, bird->position().y) << name;
        EXPECT_EQ(component->flyPos->transform().parent(), bird) << name << ": the destination stays put";
    }
    for (Transform* hive : Container("Hives").transform().children()) {
        // Cast upwards from the hive's origin. The first thing met within one unit must belong to
        // a block, so anything else in between fails the check too.
        auto roof = PhysicsScene::Of(m->w.world).Raycast(hive->position(), {0, 1, 0}, 1.0f);
        EXPECT_TRUE(roof && roof->collider->gameObject().GetComponentInParent<Block>())
            << hive->gameObject().name() << " hangs under a tree's crown";
    }
}

TEST_P(MapContent, AnvilsOpenTheirMenuAndBearsCanRoamAndCharge) {
    ASSERT_NE(clone, nullptr);
    for (Transform* t : Container("Anvils").transform().children()) {
        GameObject& anvil = t->gameObject();
        SCOPED_TRACE(anvil.name());
        EXPECT_NE(anvil.GetComponent<Anvil>(), nullptr);
        size_t zones = 0, solid = 0;
        // The conditional picks which counter to raise: triggers are zones, the rest are solid.
        // Exactly one zone is asked for but any number of solid colliders, so an anvil's shape may
        // be built of several.
        for (Collider* c : anvil.GetComponents<Collider>()) (c->isTrigger ? zones : solid) += 1;
        EXPECT_EQ(zones, 1u) << "the zone that opens the crafting menu";
        EXPECT_GE(solid, 1u);
    }
    for (Transform* t : Container("Bears").transform().children()) {
        GameObject& bear = t->gameObject();
        SCOPED_TRACE(bear.name());
        EXPECT_NE(bear.GetComponent<Bear>(), nullptr);
        EXPECT_NE(bear.GetComponent<Rigidbody>(), nullptr);
        EXPECT_NE(bear.GetComponent<Collider>(), nullptr);
        Animator* anim = bear.GetComponent<Animator>();
        ASSERT_NE(anim, nullptr);
        EXPECT_EQ(anim->controllerName, "Bear");
    }
}

// The range leaves out its end, giving 0 to 4. The suffix matches the map's file name, so a
// failing test says which map to open.
INSTANTIATE_TEST_SUITE_P(Maps, MapContent, ::testing::Range(0, kMapCount),
                         [](const ::testing::TestParamInfo<int>& info) { return "Map" + std::to_string(info.param); });

}  // namespace
}  // namespace isle::test

#endif  // ISLEFALL_HAS_PHYSICS
