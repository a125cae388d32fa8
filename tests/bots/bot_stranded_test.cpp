// A Challenger cut off on a piece of bridge, with nothing to bridge with and
// nothing to gather, could never hunt again, and the role passes on only at
// death: it hands the role to a bot that can still walk or build its way and
// takes that bot's kind of strategy in return, so the round keeps its mix.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "BotFixture.h"

namespace isle::test {
namespace {

// Wide ground (-8..8 square), a piece of bridge two cells square one cell of
// water off its east side, and the player on a slab of its own far off to
// the north. The Challenger stands on the piece. Nothing to gather, so the
// bots with Wood to bridge with stand where they are.
struct StrandScene {
    BotWorld w;
    Bot* challenger = nullptr;
    Character* player = nullptr;

    StrandScene() {
        w.Ground(-8, 8, -8, 8);
        w.Ground(10, 11, 0, 1);
        w.Ground(-2, 2, 40, 44);
        player = &w.SpawnFigure({0, 0, 42});
        w.MakePlayer(*player);
        challenger = &Add({11, 0, 0}, std::make_unique<Challenger>());
    }
    Bot& Add(glm::vec3 at, std::unique_ptr<BotBehaviour> strategy, int wood = 0) {
        Bot& bot = w.SpawnBot(at);
        w.Give(bot, BlockType::Wood, wood);
        bot.SetBehaviour(std::move(strategy));
        return bot;
    }
};

std::string KindOf(const Bot& bot) { return bot.behaviour() ? bot.behaviour()->Name() : "none"; }

TEST(BotStranded, StrandedMeansNoWalkToThePlayerOrToAnythingToGatherAndNothingToBridgeWith) {
    struct Case {
        const char* what;
        glm::vec3 at;
        int wood;
        int arrows;
        glm::vec3 playerAt;
        bool stranded;
    };
    const glm::vec3 piece{11, 0, 0}, ground{0, 0, 0}, far{0, 0, 42};
    const glm::vec3 nearAcross{16, 0, 0};  // the player two cells of water east of the piece
    const Case cases[] = {
        {"on the piece, empty-handed", piece, 0, 0, far, true},
        {"on the piece with Wood to bridge with", piece, 3, 0, far, false},
        {"on the wide ground, the crate a walk away", ground, 0, 0, far, false},
        {"on the piece with arrows, the player within a shot across the water", piece, 0, 3, nearAcross, false},
        {"on the piece without arrows, the player across the water", piece, 0, 0, nearAcross, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BotWorld w;
        w.Ground(-8, 8, -8, 8);
        w.Ground(10, 11, 0, 1);
        w.Ground(int(c.playerAt.x) - 2, int(c.playerAt.x) + 2, int(c.playerAt.z) - 2, int(c.playerAt.z) + 2);
        w.Spawn("Breakables/Crate", {-5, 0, -5});
        Character& player = w.SpawnFigure(c.playerAt);
        Bot& bot = w.SpawnBot(c.at);
        w.Give(bot, BlockType::Wood, c.wood);
        w.combatOf(bot).arrows = c.arrows;
        w.Frames(2);
        EXPECT_EQ(Challenger::Stranded(bot, player), c.stranded);
    }
}

TEST(BotStranded, AStrandedChallengerSwapsItsRoleWithABotThatIsNotStranded) {
    // Two bots on the wide ground could take the role (they hold Wood), a
    // Farmer stranded on the piece too could not. Over the seeds each of the
    // two gets it.
    int fighterHeirs = 0, camperHeirs = 0;
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        StrandScene s;
        s.w.world.random().Seed(seed);
        Bot& farmer = s.Add({10, 0, 1}, std::make_unique<Farmer>());
        Bot& fighter = s.Add({0, 0, 0}, std::make_unique<Fighter>(), 3);
        Bot& camper = s.Add({-3, 0, 3}, std::make_unique<Camper>(), 3);
        const double start = s.w.Now();
        bool handedOn = false;
        for (int frame = 0; frame < int((Challenger::STRANDED_TIME + 4) * 60) && !handedOn; ++frame) {
            s.w.Frames(1);
            handedOn = KindOf(*s.challenger) != "Challenger";
        }
        ASSERT_TRUE(handedOn);
        EXPECT_GE(s.w.Now() - start, Challenger::STRANDED_TIME) << "too soon to hand the role on";
        EXPECT_EQ(KindOf(farmer), "Farmer");
        const bool fighterHeir = KindOf(fighter) == "Challenger";
        const bool camperHeir = KindOf(camper) == "Challenger";
        ASSERT_NE(fighterHeir, camperHeir) << "one heir, and only one";
        Bot& heir = fighterHeir ? fighter : camper;
        EXPECT_EQ(static_cast<Challenger*>(heir.behaviour())->chaseEnemyTime, 0);
        EXPECT_EQ(KindOf(*s.challenger), fighterHeir ? "Fighter" : "Camper") << "took the heir's kind";
        EXPECT_EQ(s.challenger->behaviour()->bot.get(), s.challenger);
        // The new strategy decides from the next tick on.
        s.w.Seconds(1.5f);
        EXPECT_EQ(KindOf(*s.challenger), fighterHeir ? "Fighter" : "Camper");
        fighterHeirs += fighterHeir;
        camperHeirs += camperHeir;
    }
    EXPECT_GT(fighterHeirs, 0);
    EXPECT_GT(camperHeirs, 0);
}

TEST(BotStranded, WithNoBotThatCouldHuntInsteadTheStrandedChallengerKeepsTheRole) {
    StrandScene s;
    Bot& farmer = s.Add({10, 0, 1}, std::make_unique<Farmer>());
    s.w.Seconds(2 * Challenger::STRANDED_TIME + 3);
    EXPECT_EQ(KindOf(*s.challenger), "Challenger");
    EXPECT_EQ(KindOf(farmer), "Farmer");
}

}  // namespace
}  // namespace isle::test
