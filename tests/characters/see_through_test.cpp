#include <gtest/gtest.h>

#include "../flow/GameFixture.h"
#include "characters/Cam.h"
#include "characters/Character.h"
#include "characters/Player.h"
#include "characters/SeeThroughOccluders.h"
#include "foundation/QVTool.h"
#include "platform/camera/Camera.h"
#include "platform/view/BlockRenderer.h"
#include "platform/view/ViewRegistry.h"

namespace isle::test {
namespace {

BlockRenderer& PlaceBlock(World& world, GameObject* parent, glm::vec3 centre) {
    GameObject& o = world.CreateObject("block", parent);
    o.transform().SetPosition(centre);
    return o.AddComponent<BlockRenderer>();
}

}  // namespace

TEST(SeeThrough, TheSightLinesMeetStandingBlocksBetweenTheEyeAndTheFigureOnly) {
    World world;
    const glm::vec3 eye{0, 12, -9}, feet{0, 0, 0};
    // On the way to the chest, two metres short of the figure; one behind
    // the figure; one to the side; one in the ground the figure stands on.
    BlockRenderer& inTheWay = PlaceBlock(world, nullptr, {0, 3.5f, -2});
    PlaceBlock(world, nullptr, {0, 1.5f, 2});
    PlaceBlock(world, nullptr, {3, 3.5f, -2});
    PlaceBlock(world, nullptr, {0, -0.5f, 0});
    const std::vector<BlockRenderer*> hits = SeeThroughOccluders::Occluders(ViewRegistry::Of(world), eye, feet);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0], &inTheWay);
}

TEST(SeeThrough, TheSwitchGivesABareBlockAMaterialAndMakesItSeeThrough) {
    World world;
    BlockRenderer& block = PlaceBlock(world, nullptr, {0, 0.5f, 0});
    ASSERT_TRUE(block.materials.empty());
    QVTool::SetRendererColor(block, {1, 1, 1, 0.5f});
    ASSERT_EQ(block.materials.size(), 1u);
    EXPECT_TRUE(block.transparent());
    EXPECT_FLOAT_EQ(block.color().a, 0.5f);
    EXPECT_EQ(block.materials[0].GetInt("_ZWrite", 1), 0);
    EXPECT_TRUE(block.materials[0].IsKeywordEnabled("_ALPHABLEND_ON"));
}

TEST(SeeThrough, AnObjectInTheWayFadesWholeAndComesBackAsItWas) {
    GameFixture f(0, "assets");
    f.Frames(2);
    f.PressPlay();
    f.Frames(30);
    Character& figure = *QVBehaviour::PLAYER->_Character();
    SeeThroughOccluders& sight = *QVBehaviour::CAM->GetComponent<SeeThroughOccluders>();
    const glm::vec3 eye = QVBehaviour::CAM->qvCamera->transform().position();
    const glm::vec3 chest = figure.transform().position() + glm::vec3(0, 1.1f, 0);

    // A screen of blocks halfway along the line of sight, with a part of it
    // well off the line, and one block of it painted a colour of its own.
    GameObject& screen = f.world.CreateObject("Screen", &f.game().map()->gameObject());
    const glm::vec3 middle = glm::round(glm::mix(eye, chest, 0.5f));
    std::vector<BlockRenderer*> blocks;
    for (int x = -1; x <= 1; ++x) blocks.push_back(&PlaceBlock(f.world, &screen, middle + glm::vec3(x, 0.5f, 0)));
    BlockRenderer& offTheLine = PlaceBlock(f.world, &screen, middle + glm::vec3(6, 0.5f, 0));
    Material own;
    own.SetColor({0.2f, 0.4f, 0.6f, 1});
    offTheLine.materials = {own};
    offTheLine.Refresh();
    f.Frames(2);
    EXPECT_EQ(sight.fadedCount(), 4u);
    for (BlockRenderer* b : blocks) EXPECT_TRUE(b->transparent());
    EXPECT_TRUE(offTheLine.transparent()) << "the object fades whole";

    // Out of the way: back after the hold time, each as it was.
    auto moveScreen = [&](glm::vec3 to) {
        screen.transform().SetPosition(to);
        for (BlockRenderer* b : screen.GetComponentsInChildren<BlockRenderer>()) b->Refresh();
    };
    moveScreen({0, 0, 40});
    f.Frames(int(sight.holdTime * 60) - 6);
    EXPECT_TRUE(offTheLine.transparent()) << "no flicker while passing";
    f.Frames(12);
    EXPECT_EQ(sight.fadedCount(), 0u);
    for (BlockRenderer* b : blocks) EXPECT_TRUE(b->materials.empty());
    ASSERT_EQ(offTheLine.materials.size(), 1u);
    EXPECT_FALSE(offTheLine.transparent());
    EXPECT_EQ(offTheLine.color(), own.color());

    // Faded when the round ends: nothing stays see-through; a block destroyed
    // while faded is simply forgotten.
    moveScreen(glm::vec3(0));
    f.Frames(2);
    ASSERT_EQ(sight.fadedCount(), 4u);
    f.world.Destroy(&blocks[0]->gameObject());
    f.Frames(1);
    EXPECT_EQ(sight.fadedCount(), 3u);
    Ref<BlockRenderer> kept(&offTheLine);
    f.game().SetState(States::Home);
    f.Frames(1);
    EXPECT_EQ(sight.fadedCount(), 0u);
    if (kept) {
        EXPECT_FALSE(kept->transparent()) << "a map kept for later is solid again";
    }
}

}  // namespace isle::test
