// On every island, a seeded round in which the player's figure is left
// alone ends within three minutes of play: the opponents gather, bridge the
// moat round the home islet and push the player off (or each other, to the
// last). A round that never ends, or bots that freeze, fail here.

#include <gtest/gtest.h>

#include "../flow/GameFixture.h"

namespace isle::test {
namespace {

constexpr float kRoundLimit = 180;  // seconds of play

TEST(RoundEnds, OnEveryIslandARoundWithAnIdlePlayerEnds) {
    for (int level = 1; level <= 5; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        GameFixture f(level, "assets");
        f.world.random().Seed(uint64_t(level));
        f.Frames(2);
        f.PressPlay();
        ASSERT_EQ(f.game().state(), States::Playing);
        const std::string map = f.CurrentMapName();
        const double start = f.world.time().time;
        while (f.game().state() == States::Playing && f.world.time().time - start < kRoundLimit) f.Frames(60);
        EXPECT_NE(f.game().state(), States::Playing) << map << ": still going after " << kRoundLimit << " s";
        EXPECT_EQ(f.EventCount(R"("event":"round_end")"), 1u);
    }
}

}  // namespace
}  // namespace isle::test
