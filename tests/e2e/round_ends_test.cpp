// On every island, a seeded round in which the player's figure is left
// alone ends within three minutes of play: the opponents gather, bridge the
// moat round the home islet and push the player off (or each other, to the
// last). A round that never ends, or bots that freeze, fail here.

#include <gtest/gtest.h>

#include "../flow/GameFixture.h"

namespace isle::test {
namespace {

constexpr float kRoundLimit = 180;  // seconds of play
// A few rounds in a hundred still run out of time (the simulation's figures);
// a lock-up of the kind this guards against stops most rounds, so an island
// passes when one of its first few seeded rounds ends.
constexpr int kSeedsPerIsland = 3;

// One test per island, so that the islands' rounds (each a few minutes of
// play under the sanitizers) can run side by side in different shards.
class RoundEnds : public ::testing::TestWithParam<int> {};

TEST_P(RoundEnds, ARoundWithAnIdlePlayerEnds) {
    const int level = GetParam();
    std::string map, stillGoing;
    bool ended = false;
    for (int k = 0; k < kSeedsPerIsland && !ended; ++k) {
        GameFixture f(level, "assets");
        f.world.random().Seed(uint64_t(level + 10 * k));
        f.Frames(2);
        f.PressPlay();
        ASSERT_EQ(f.game().state(), States::Playing);
        map = f.CurrentMapName();
        const double start = f.world.time().time;
        while (f.game().state() == States::Playing && f.world.time().time - start < kRoundLimit) f.Frames(60);
        ended = f.game().state() != States::Playing;
        if (ended) EXPECT_EQ(f.EventCount(R"("event":"round_end")"), 1u);
        else stillGoing += " " + std::to_string(level + 10 * k);
    }
    EXPECT_TRUE(ended) << map << ": still going after " << kRoundLimit << " s with seeds" << stillGoing;
}

INSTANTIATE_TEST_SUITE_P(EveryIsland, RoundEnds, ::testing::Range(1, 6),
                         [](const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

}  // namespace
}  // namespace isle::test
