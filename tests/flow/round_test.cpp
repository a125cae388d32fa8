#include <gtest/gtest.h>

#include <map>

#include "GameFixture.h"
#include "bots/Bot.h"

namespace isle::test {

TEST(Rounds, PlaySpawnsSevenBotsOnTheMapWithTheFixedMixOfStrategies) {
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
        EXPECT_EQ(f.EventCount(R"("event":"spawn")"), 7u);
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
