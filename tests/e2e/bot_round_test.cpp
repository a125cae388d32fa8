// Seven bots in a seeded round on the first shipped island, headless: they
// walk off from their spawn points, gather, and bridge gaps with what they
// gathered; and the same seed plays the same round again.

#include <gtest/gtest.h>

#include <vector>

#include "../flow/GameFixture.h"
#include "bots/Bot.h"
#include "characters/Character.h"
#include "gathering/BuildController.h"
#include "gathering/Inventory.h"

namespace isle::test {
namespace {

struct BotRound {
    GameFixture f{0, "assets"};
    std::vector<Ref<Bot>> bots;
    std::vector<glm::vec3> spawns;
    std::vector<int> pushes;  // knockbacks taken, by bot
    int built = 0;
    int gathered = 0;

    explicit BotRound(uint64_t seed) {
        f.world.random().Seed(seed);
        f.Frames(2);
        f.PressPlay();
        for (auto& b : f.game().map()->Bots()) {
            Character* figure = b->_Character();
            bots.push_back(b);
            spawns.push_back(figure->transform().position());
            size_t k = pushes.size();
            pushes.push_back(0);
            figure->OnKnockback.Add([this, k](float) { ++pushes[k]; });
            figure->_BuildController->OnBuild.Add([this] { ++built; });
            Inventory* stock = figure->_Inventory.get();
            // Counts what comes in: a rise in a count is a gathered unit.
            stock->OnUpdateResources.Add([this, stock, last = std::vector<int>(10, 0)]() mutable {
                for (int t = 0; t < 10; ++t) {
                    int now = stock->GetResources(BlockType(t));
                    if (now > last[size_t(t)]) gathered += now - last[size_t(t)];
                    last[size_t(t)] = now;
                }
            });
        }
    }
    void Seconds(float s) { f.Frames(int(s * 60)); }
    std::vector<glm::vec3> Positions() const {
        std::vector<glm::vec3> out;
        for (auto& b : bots) out.push_back(b ? b->_Character()->transform().position() : glm::vec3(-1000));
        return out;
    }
};

TEST(BotRound, BotsSetOffGatherAndBridgeOnTheFirstIsland) {
    BotRound round(3);
    ASSERT_EQ(round.bots.size(), 7u);
    round.Seconds(20);
    EXPECT_EQ(round.f.game().state(), States::Playing);
    int walkedOff = 0;
    std::vector<glm::vec3> now = round.Positions();
    for (size_t i = 0; i < now.size(); ++i) walkedOff += glm::distance(now[i], round.spawns[i]) > 2;
    EXPECT_GE(walkedOff, 5) << "most bots leave their spawn points";
    EXPECT_GE(round.gathered, 15) << "trees, crates and ores give up their resources";
    EXPECT_GE(round.built, 1) << "some bot bridged a gap";
    // Arrows, shoves and bees may push a bot off; none walks off by itself.
    for (size_t i = 0; i < round.bots.size(); ++i)
        if (Bot* b = round.bots[i].get(); b && round.pushes[i] == 0) {
            EXPECT_GT(b->_Character()->transform().position().y, -1) << b->behaviour()->Name() << " still stands";
        }
}

// Bot positions and the round's tallies every two seconds.
std::vector<std::vector<glm::vec3>> Replay(uint64_t seed, int& built, int& gathered) {
    BotRound round(seed);
    std::vector<std::vector<glm::vec3>> track;
    for (int step = 0; step < 6; ++step) {
        round.Seconds(2);
        track.push_back(round.Positions());
    }
    built = round.built;
    gathered = round.gathered;
    return track;
}

TEST(BotRound, TheSameSeedPlaysTheSameRound) {
    // One game at a time: the registry of the game's main objects is shared.
    int builtA = 0, gatheredA = 0, builtB = 0, gatheredB = 0;
    auto a = Replay(11, builtA, gatheredA);
    auto b = Replay(11, builtB, gatheredB);
    ASSERT_EQ(a.size(), b.size());
    for (size_t step = 0; step < a.size(); ++step)
        for (size_t i = 0; i < a[step].size(); ++i)
            ASSERT_EQ(a[step][i], b[step][i]) << "bot " << i << " after " << 2 * (step + 1) << " s";
    EXPECT_EQ(builtA, builtB);
    EXPECT_EQ(gatheredA, gatheredB);
    EXPECT_GT(gatheredA, 0);
}

}  // namespace
}  // namespace isle::test
