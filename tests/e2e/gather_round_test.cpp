// The player's figure in a round on the first shipped island: it chops the
// tree ahead of the home islet's spawn, pulls in the wood, and walks north
// off the islet's tongue, over the moat to the main island on a bridge of wood.

#include <gtest/gtest.h>

#include "../flow/GameFixture.h"
#include "characters/Character.h"
#include "characters/CustomJoystick.h"
#include "characters/IdleController.h"
#include "characters/Player.h"
#include "gathering/BuildController.h"
#include "gathering/Inventory.h"
#include "gathering/Tree.h"

namespace isle::test {
namespace {

TEST(GatherRound, ThePlayerChopsTheHomeTreeAndBridgesToTheMainIsland) {
    GameFixture f(0, "assets");
    f.Frames(2);
    f.PressPlay();
    f.Frames(30);
    Character* figure = QVBehaviour::PLAYER->_Character();
    ASSERT_NE(figure, nullptr);
    // In front of the home tree's trunk (0, -28), facing it (north).
    figure->transform().SetPosition({0, 0, -29.2f});
    figure->transform().SetRotation(glm::quat(1, 0, 0, 0));
    ASSERT_NE(f.game().map(), nullptr) << "the first island must load";
    Tree* tree = nullptr;
    for (Tree* t : f.game().map()->gameObject().GetComponentsInChildren<Tree>())
        if (glm::distance(t->transform().position(), glm::vec3(0, 0, -28)) < 0.5f) tree = t;
    ASSERT_NE(tree, nullptr);
    // Holding the aim stick puts striking away; letting go brings it back.
    CustomJoystick& aim = *f.game().menuGame->joystickR;
    aim.OnBegan.Invoke();
    f.Frames(60);
    EXPECT_EQ(tree->_health, 3) << "no strikes while aiming";
    aim.OnEnded.Invoke();
    f.Frames(100);  // strikes at the break rate of 0.5 s: three blows fell it
    EXPECT_TRUE(tree->_isDead);
    f.Frames(120);
    Inventory& inventory = *figure->_Inventory;
    int wood = inventory.GetResources(BlockType::Wood);
    EXPECT_GE(wood, 2) << "the pickups that landed within reach came in";
    // The moat takes more than one tree: the islet's second tree and its
    // crate give the rest, which this test hands over instead of felling them.
    inventory.AddResource(BlockType::Wood, 10 - wood);

    int built = 0;
    figure->_BuildController->OnBuild.Add([&] { ++built; });
    IdleController& walk = *QVBehaviour::PLAYER->GetComponent<IdleController>();
    walk.OnMove({0, 1}, e_Action::EXECUTING);
    f.Frames(300);  // five seconds north at walking speed
    glm::vec3 at = figure->transform().position();
    EXPECT_GT(at.z, -18) << "across the moat";
    EXPECT_NEAR(at.y, 0, 0.1f) << "standing, not falling";
    EXPECT_GE(built, 1) << "the gap was bridged";
    EXPECT_EQ(f.game().state(), States::Playing);
}

}  // namespace
}  // namespace isle::test
