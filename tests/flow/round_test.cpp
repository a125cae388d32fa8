/*
 * Plays rounds on the shipped assets and follows the bots from their spawn at Play to their
 * removal by Back or by a fall. The bots hang under the map, so a Ref to one tests false once Back
 * has replaced the map. Figures are checked some frames later, through the bot and the map's list
 * of characters.
 */
#include <gtest/gtest.h>

#include <map>

#include "GameFixture.h"
#include "bots/Bot.h"

namespace isle::test {

TEST(Rounds, PlaySpawnsSevenBotsOnTheMapWithTheFixedMixOfStrategies) {
    // Seeds vary to show that the mix is the same for each of them; 1 + 1 + 2 + 3 makes the seven
    // bots.
    for (uint64_t seed : {1u, 2u, 3u}) {
        GameFixture f(0, "assets");
        f.world.random().Seed(seed);
        f.Frames(2);
        f.PressPlay();
        Map& map = *f.game().map();
        ASSERT_EQ(map.Bots().size(), 7u);
        std::map<std::string, int> kinds;
        for (auto& bot : map.Bots()) {
            ASSERT_TRUE(bot);
            ASSERT_NE(bot->behaviour(), nullptr);
            EXPECT_EQ(bot->behaviour()->bot.get(), bot.get());
            EXPECT_EQ(bot->transform().parent(), &map.transform()) << "the round's objects belong to the map";
            ++kinds[bot->behaviour()->Name()];
        }
        EXPECT_EQ(kinds, (std::map<std::string, int>{{"Camper", 1}, {"Challenger", 1}, {"Farmer", 2}, {"Fighter", 3}}));
        // One line per figure, the player's included.
        EXPECT_EQ(f.EventCount(R"("event":"spawn")"), 8u);
        EXPECT_EQ(f.EventCount(R"("strategy":"Player")"), 1u);
    }
}

TEST(Rounds, GoingHomeDiscardsTheRoundsBots) {
    GameFixture f(0, "assets");
    f.Frames(2);
    f.PressPlay();
    Ref<Bot> bot = f.game().map()->Bots().front();
    f.Press(f.game().menuGame->bBack.get());
    EXPECT_FALSE(bot);
    EXPECT_TRUE(f.game().map()->Bots().empty());
}

}  // namespace isle::test

#include "characters/Character.h"
#include "characters/ShootController.h"
#include "platform/view/MeshRenderer.h"

namespace isle::test {

TEST(Rounds, EachBotWearsAFigureInTheBotsColourAndAFallTakesTheBotAway) {
    GameFixture f(0, "assets");
    f.world.random().Seed(5);
    f.Frames(2);
    f.PressPlay();
    f.Frames(40);
    Map& map = *f.game().map();
    EXPECT_EQ(map.Characters().size(), 8u) << "seven bots and the player";
    Bot& bot = *map.Bots().front();
    Character* figure = bot._Character();
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->transform().parent(), &bot.transform());
    EXPECT_EQ(figure->GetComponent<ShootController>(), nullptr) << "bots do not aim with the stick";
    EXPECT_NE(figure->pseudo, "Player");
    bool painted = false;
    // One matching material is enough, but its colour must equal the bot's exactly in each
    // component.
    for (MeshRenderer* r : figure->gameObject().GetComponentsInChildren<MeshRenderer>())
        for (auto& m : r->materials) painted = painted || glm::all(glm::equal(m.color(), bot.botColor));
    EXPECT_TRUE(painted) << "the shirt takes the bots' colour";

    // Taken before the fall: bot and figure refer to objects that the next frames destroy, so of
    // the three just this Ref may be read afterwards.
    Ref<Bot> gone = &bot;
    figure->transform().SetPosition({0, -60, 0});
    f.Frames(3);
    EXPECT_FALSE(gone) << "a fallen bot is destroyed, figure and all";
    EXPECT_EQ(map.Bots().size(), 6u);
    // 7/8 is the six bots left plus the player, out of the eight that started.
    EXPECT_NE(f.game().menuGame->feed().find("fell down!\n7/8"), std::string::npos);
    EXPECT_EQ(f.game().state(), States::Playing);
}

}  // namespace isle::test
