/*
 * Drives one started game through a series of stock changes and checks after each that the build
 * grid's colour follows the wood and stone held, then that going Home turns it blue without moving
 * it.
 */
#include <gtest/gtest.h>

#include "../flow/GameFixture.h"
#include "characters/Character.h"
#include "characters/Player.h"
#include "gathering/Inventory.h"
#include "platform/view/MeshRenderer.h"

namespace isle::test {

TEST(BuildGrid, BlueWhileTheFigureHoldsWoodOrStoneRedOtherwiseAndBlueAgainAtHome) {
    GameFixture f(0, "assets");
    f.Frames(2);
    Player& player = *QVBehaviour::PLAYER;
    ASSERT_NE(player.grid.get(), nullptr) << "the scene gives the player its grid";
    MeshRenderer& grid = *player.grid;
    const glm::vec4 blue = player.blueGridMat.color(), red = player.redGridMat.color();
    // Were the two materials the same colour, every colour check below would pass whatever the
    // grid did.
    ASSERT_NE(blue, red);
    EXPECT_EQ(grid.color(), blue);
    EXPECT_TRUE(grid.transparent()) << "the water shows through the lines";
    f.PressPlay();
    const glm::vec3 placed = grid.transform().position();

    ASSERT_NE(player._Character()->_Inventory.get(), nullptr);
    Inventory& stock = *player._Character()->_Inventory;
    struct Step {
        BlockType type;
        int count;
        bool blue;
    };
    // Gold and the other block types do not count; one unit of either is enough.
    const Step steps[] = {{BlockType::Gold, 5, false},  {BlockType::Wood, 1, true}, {BlockType::Wood, 0, false},
                          {BlockType::Stone, 1, true},  {BlockType::Wood, 3, true}, {BlockType::Stone, 0, true},
                          {BlockType::Wood, 0, false},  {BlockType::Diam, 2, false}};
    // The stock carries over from step to step, so order matters: Stone set to 0 still expects
    // blue because the 3 Wood set just before remain, and only Wood set to 0 after that turns it
    // red.
    for (const Step& s : steps) {
        stock.SetResource(s.type, s.count);
        EXPECT_EQ(grid.color(), s.blue ? blue : red) << "after setting type " << int(s.type) << " to " << s.count;
    }

    // The last step leaves the grid red, so blue here can only come from the change of state.
    f.game().SetState(States::Home);
    f.Frames();
    EXPECT_EQ(grid.color(), blue) << "Home resets it";
    EXPECT_EQ(grid.transform().position(), placed) << "nothing moves it";
}

}  // namespace isle::test
