// The four strategies' decisions, one tick at a time: which goal each picks
// from its stock, its arrows, the enemy's distance and its timers, and what
// they gather when short of Wood or Stone.

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <optional>
#include <string>

#include "BotFixture.h"

namespace isle::test {
namespace {

// What one tick can leave as the bot's target. Kept is the case where the target is still the
// marker object the scene set beforehand, so the strategy chose nothing new.
enum class Goal { Enemy, Breakable, Anvil, Center, Kept };

// Puts the goal in words for the failure messages. The switch returns for each enumerator, so the
// question mark is reached only by a value outside the enum.
const char* GoalName(Goal g) {
    switch (g) {
        case Goal::Enemy: return "the enemy";
        case Goal::Breakable: return "the breakable";
        case Goal::Anvil: return "the anvil";
        case Goal::Center: return "the centre";
        case Goal::Kept: return "the previous goal";
    }
    return "?";
}

// Blocks to hand the bot, in the order Wood, Stone, Gold, Diam. The tables fill it by position and
// leave the rest at zero: {2, 0, 1} is 2 Wood, no Stone and 1 Gold, and {} is empty-handed.
struct Stock {
    int W = 0, S = 0, G = 0, D = 0;
};

// One bot at the origin facing the enemy's side (+z), a crate three units to
// its right, an anvil six units behind, and optionally an enemy straight ahead.
struct Scene {
    BotWorld w;
    Bot* bot = nullptr;
    GameObject* crate = nullptr;
    GameObject* anvil = nullptr;
    GameObject* kept = nullptr;
    Character* enemy = nullptr;

    // Builds the world around the bot before the strategy is set, so the strategy's first look
    // already finds the stock, the arrows, the anvil and the enemy in place. Without enemyAt there
    // is neither an enemy nor a rival, and enemyIsPlayer then has no effect.
    Scene(std::unique_ptr<BotBehaviour> strategy, Stock stock, int arrows, std::optional<float> enemyAt,
          bool enemyIsPlayer) {
        w.Ground(-4, 4, -8, 36);
        bot = &w.SpawnBot({0, 0, 0});
        w.combatOf(*bot).arrows = arrows;
        crate = w.Spawn("Breakables/Crate", {3, 0, 0});
        anvil = &w.Anvil({0, 0, -6});
        w.combatOf(*bot).anvils = {anvil};
        w.Give(*bot, BlockType::Wood, stock.W);
        w.Give(*bot, BlockType::Stone, stock.S);
        w.Give(*bot, BlockType::Gold, stock.G);
        w.Give(*bot, BlockType::Diam, stock.D);
        w.Join(w.figure(*bot));  // a bot never picks itself
        // The farthest enemy in the tables stands at 35, so the rival at 35.5 is still behind it.
        if (enemyAt) {
            enemy = &w.SpawnFigure({0, 0, *enemyAt});
            if (enemyIsPlayer) w.MakePlayer(*enemy);
        }
        // A rival farther away than the enemy, who is never the nearest.
        if (enemyAt) w.SpawnFigure({0, 0, 35.5f});
        // A bare object that stands for the previous goal. It is none of the things Decide looks
        // for, so finding it again proves the tick set no target.
        kept = &w.world.CreateObject("kept", w.map);
        bot->SetBehaviour(std::move(strategy));
        w.Frames(2);
        // This comes after the two frames on purpose: a target picked while they ran is
        // overwritten, and the next Decide starts from the marker.
        bot->SetTarget(kept);
    }
    // Runs one decision and names the target it leaves. It runs no frames, so a timer set by the
    // tick can be compared with the clock read just before or after. Only while the marker is in
    // place can it report Kept: once a tick has replaced the marker, a later tick that changes
    // nothing reports the earlier goal again.
    Goal Decide() {
        bot->UpdateBrain();
        GameObject* t = bot->target();
        // The enemy pointer is null in scenes without an enemy, so it is tested before it is
        // followed.
        if (enemy && t == &enemy->gameObject()) return Goal::Enemy;
        if (t == crate) return Goal::Breakable;
        if (t == anvil) return Goal::Anvil;
        if (t == w.map) return Goal::Center;
        // Anything else, such as the rival or no target at all, fails here, and Kept is returned
        // only so that the caller can go on.
        EXPECT_EQ(t, kept) << "an unexpected goal";
        return Goal::Kept;
    }
    RecordingCombat& combat() { return w.combatOf(*bot); }
};

// One row of a decision table: the situation and what a single tick must make of it. The strategy
// comes as a factory because each scene takes ownership of a fresh one. The raised flag says
// whether the bow goes up, which is what tells shooting from melee or chasing when both have the
// enemy as goal.
struct Case {
    const char* what;
    std::function<std::unique_ptr<BotBehaviour>()> make;
    Stock stock;
    int arrows;
    std::optional<float> enemyAt;
    Goal goal;
    bool moving;
    bool raised;
    // Optional; sets the strategy's timers once the scene stands, and is given the scene's clock
    // so that they can be placed relative to it.
    std::function<void(BotBehaviour&, double now)> timers = nullptr;
};

// Gives a factory, not a strategy. Calling the result makes one, hence the double parentheses
// where a test needs a strategy at once.
template <class T>
std::function<std::unique_ptr<BotBehaviour>()> Make() {
    return [] { return std::make_unique<T>(); };
}

// Plays one row in a world of its own, so no stock, timer or target carries over from the row
// before.
void Decides(const Case& c, bool enemyIsPlayer) {
    SCOPED_TRACE(c.what);
    Scene s(c.make(), c.stock, c.arrows, c.enemyAt, enemyIsPlayer);
    // Has to come after the scene is built, since its two frames move the clock on and run with
    // the strategy already set.
    if (c.timers) c.timers(*s.bot->behaviour(), s.w.Now());
    Goal g = s.Decide();
    EXPECT_EQ(g, c.goal) << "went for " << GoalName(g) << ", not " << GoalName(c.goal);
    // With the goal kept, the row's moving value is not checked; the false written there is only a
    // filler.
    if (g != Goal::Kept) {
        EXPECT_EQ(s.bot->moving(), c.moving);
    }
    EXPECT_EQ(s.combat().raises > 0, c.raised);
}

TEST(BotStrategies, TheCamperAnswersWhatComesCloseAndOtherwiseGathersAndCrafts) {
    auto camper = Make<Camper>();
    // Stone or Gold has to be joined by 2 Wood before the anvil is chosen: {2, 1} crafts, while
    // {1, 5} and {1, 0, 1} gather. Wood alone does not do either, as {6} shows. In the first row
    // the arrows stay unused, because at 4 units melee comes first.
    const Case cases[] = {
        {"an enemy within 5: melee", camper, {}, 3, 4.0f, Goal::Enemy, true, false},
        {"an enemy at 15 with arrows: shoot, walking in", camper, {}, 3, 15.0f, Goal::Enemy, true, true},
        {"an enemy at 15 without arrows is ignored", camper, {1, 5}, 0, 15.0f, Goal::Breakable, true, false},
        {"an enemy at 25 is ignored even with arrows", camper, {}, 3, 25.0f, Goal::Breakable, true, false},
        {"2 Wood and 1 Stone: craft", camper, {2, 1}, 0, std::nullopt, Goal::Anvil, true, false},
        {"Gold alone is not enough Wood: gather", camper, {1, 0, 1}, 0, std::nullopt, Goal::Breakable, true, false},
        {"only Wood: gather", camper, {6}, 0, std::nullopt, Goal::Breakable, true, false},
    };
    for (const Case& c : cases) Decides(c, false);
    Scene s(camper(), {}, 0, std::nullopt, false);
    s.Decide();
    EXPECT_TRUE(s.bot->isCamper);
    EXPECT_FALSE(s.bot->isChallenger);
}

TEST(BotStrategies, TheFighterGoesForTheNearestOnceItHasTenWood) {
    auto fighter = Make<Fighter>();
    // Wood decides first, then distance. With 12 Wood, an enemy at 35 is too far to chase yet
    // still keeps the bot from crafting, which it does when nobody is there. With 5 Wood it crafts
    // even though it has arrows and an enemy at 20; only at 3 Wood do the arrows count.
    const Case cases[] = {
        {"an enemy within 5: melee", fighter, {12}, 3, 4.0f, Goal::Enemy, true, false},
        {"12 Wood, the nearest at 20: chase", fighter, {12}, 0, 20.0f, Goal::Enemy, true, false},
        {"12 Wood, the nearest at 35: nothing changes", fighter, {12}, 3, 35.0f, Goal::Kept, false, false},
        {"12 Wood and nobody about: craft", fighter, {12}, 0, std::nullopt, Goal::Anvil, true, false},
        {"4 to 9 Wood: craft wooden arrows", fighter, {5}, 3, 20.0f, Goal::Anvil, true, false},
        {"3 Wood with arrows: shoot", fighter, {3}, 3, 20.0f, Goal::Enemy, true, true},
        {"3 Wood without arrows: gather", fighter, {3}, 0, 20.0f, Goal::Breakable, true, false},
    };
    for (const Case& c : cases) Decides(c, false);
}

TEST(BotStrategies, TheFarmerGathersInBurstsThenHeadsForTheMiddle) {
    auto farmer = Make<Farmer>();
    // Holds gathering back while leaving the way to the middle open, so the number of blocks alone
    // decides: 3 are too few to set off with, 3 + 3 = 6 are enough.
    auto gatheringBarred = [](BotBehaviour& b, double now) {
        auto& f = static_cast<Farmer&>(b);
        f.farmTime = now + 5;
        f.moveToCenterTime = now + 5;
    };
    // Opens the way to the middle without barring gathering, so it is the full stock of 30 + 10 =
    // 40 blocks that turns the Farmer away from the crate.
    auto middleOpen = [](BotBehaviour& b, double now) { static_cast<Farmer&>(b).moveToCenterTime = now + 5; };
    const Case cases[] = {
        {"first tick, empty-handed: gather", farmer, {}, 0, std::nullopt, Goal::Breakable, true, false},
        {"2 Wood and 1 Gold: craft first", farmer, {2, 0, 1}, 0, 8.0f, Goal::Anvil, true, false},
        {"an enemy within 5 with arrows: shoot, standing", farmer, {}, 3, 4.0f, Goal::Enemy, false, true},
        {"an enemy within 5 without arrows: melee", farmer, {}, 0, 4.0f, Goal::Enemy, true, false},
        {"a full stock while the way is open: the middle", farmer, {30, 10}, 0, std::nullopt, Goal::Center, true,
         false, middleOpen},
        {"a full stock once the way has closed: nothing changes", farmer, {30, 10}, 0, std::nullopt, Goal::Kept,
         false, false},
        {"gathering barred, 3 blocks: nothing changes", farmer, {3}, 0, std::nullopt, Goal::Kept, false, false,
         gatheringBarred},
        {"gathering barred, 6 blocks: the middle", farmer, {3, 3}, 0, std::nullopt, Goal::Center, true, false,
         gatheringBarred},
    };
    for (const Case& c : cases) Decides(c, false);

    // The timers: each gathering decision keeps the middle open for 10 s; each
    // step toward the middle bars gathering for 10 s.
    Scene s(farmer(), {}, 0, std::nullopt, false);
    auto& f = static_cast<Farmer&>(*s.bot->behaviour());
    // The clock stands still through the three decisions below, so both timers are measured from
    // this one reading.
    double t0 = s.w.Now();
    EXPECT_EQ(s.Decide(), Goal::Breakable);
    EXPECT_DOUBLE_EQ(f.moveToCenterTime, t0 + 10);
    s.w.Give(*s.bot, BlockType::Wood, 40);
    EXPECT_EQ(s.Decide(), Goal::Center);
    EXPECT_DOUBLE_EQ(f.farmTime, t0 + 10);
    // Leaves 10 Wood. That is no longer a full stock, so only the bar on gathering set by the last
    // step keeps the Farmer off the crate, and 10 blocks are enough to go on to the middle.
    s.w.figure(*s.bot)._Inventory->DropResource(BlockType::Wood, 30);
    EXPECT_EQ(s.Decide(), Goal::Center) << "gathering stays barred below 40 too";
}

TEST(BotStrategies, TheChallengerHuntsThePlayerAndGathersBetweenChases) {
    auto challenger = Make<Challenger>();
    // Puts the end of the last chase's bar 5 s ahead, as if the Challenger had lately set off
    // after the player.
    auto barred = [](BotBehaviour& b, double now) { static_cast<Challenger&>(b).chaseEnemyTime = now + 5; };
    // At 25 a single Wood is enough to chase, and without any it gathers. At 15 the arrows decide:
    // with them it shoots whatever its stock, without them it crafts from 12 Wood and 20 Stone or
    // gathers with 5 Wood.
    const Case cases[] = {
        {"the player at 15, 12 Wood, 20 Stone, no arrows: craft", challenger, {12, 20}, 0, 15.0f, Goal::Anvil, true,
         false},
        {"the player at 25 with 1 Wood: chase", challenger, {1}, 0, 25.0f, Goal::Enemy, true, false},
        {"the player at 25, nothing to bridge with: gather", challenger, {}, 0, 25.0f, Goal::Breakable, true, false},
        {"the player at 35: the timer moves but the gathering stands", challenger, {1}, 0, 35.0f, Goal::Breakable,
         true, false},
        {"the player at 15 with arrows: shoot, walking in", challenger, {}, 3, 15.0f, Goal::Enemy, true, true},
        {"the player at 15, no arrows, 5 Wood: gather", challenger, {5}, 0, 15.0f, Goal::Breakable, true, false},
        {"stocked up, arrows, the player at 15: shoot", challenger, {20, 10}, 3, 15.0f, Goal::Enemy, true, true},
        {"while gathering is barred, arrows, the player at 15: shoot", challenger, {}, 3, 15.0f, Goal::Enemy, true,
         true, barred},
        {"no player, empty-handed: gather", challenger, {}, 0, std::nullopt, Goal::Breakable, true, false},
        {"no player, 10 Wood, no arrows: craft", challenger, {10}, 0, std::nullopt, Goal::Anvil, true, false},
    };
    // The enemy is the player here, while the rival behind it is not. Rows without a distance have
    // no player at all.
    for (const Case& c : cases) Decides(c, true);

    // Setting off after the player bars gathering for 10 s.
    Scene s(challenger(), {1}, 0, 25.0f, true);
    auto& ch = static_cast<Challenger&>(*s.bot->behaviour());
    EXPECT_EQ(s.Decide(), Goal::Enemy);
    EXPECT_DOUBLE_EQ(ch.chaseEnemyTime, s.w.Now() + 10);
    EXPECT_TRUE(s.bot->isChallenger);

    // One that turned to arming itself within the chasing distance holds to
    // it when the player is farther again, until it has an arrow, or until
    // ARMING_TIME has passed since it last gained Wood.
    struct Change {
        const char* what;
        std::function<void(Scene&)> make;
        bool chases;
    };
    // Each change is made between two ticks, with the player out at 25. A fresh Challenger would
    // chase from there with 1 Wood, so with 5 Wood it is the arming alone that holds it back.
    // Setting armingUntil to the present moment already counts as run out.
    const Change changes[] = {
        {"nothing", [](Scene&) {}, false},
        {"a Wood more", [](Scene& a) { a.w.Give(*a.bot, BlockType::Wood, 1); }, false},
        {"an arrow", [](Scene& a) { a.combat().arrows = 1; }, true},
        {"the arming run out", [](Scene& a) { static_cast<Challenger&>(*a.bot->behaviour()).armingUntil = a.w.Now(); },
         true},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        Scene arming(challenger(), {5}, 0, 15.0f, true);
        ASSERT_EQ(arming.Decide(), Goal::Breakable);
        arming.enemy->transform().SetPosition({0, 0, 25});
        arming.Decide();
        // Checks the target itself, since the second tick may leave the crate from the first one
        // standing.
        EXPECT_EQ(arming.bot->target(), arming.crate) << "the player out at 25 again";
        c.make(arming);
        EXPECT_EQ(arming.Decide() == Goal::Enemy, c.chases);
    }
    // A Wood more holds the chase off for another ARMING_TIME; ore does not.
    for (BlockType gain : {BlockType::Wood, BlockType::Stone, BlockType::Gold}) {
        SCOPED_TRACE(int(gain));
        Scene gaining(challenger(), {5}, 0, 15.0f, true);
        ASSERT_EQ(gaining.Decide(), Goal::Breakable);
        gaining.enemy->transform().SetPosition({0, 0, 25});
        auto& ch = static_cast<Challenger&>(*gaining.bot->behaviour());
        // A second ahead, so the arming is still on when the tick comes. The value is remembered
        // to tell a timer left alone, as after Stone or Gold, from one set anew by Wood.
        const double until = gaining.w.Now() + 1;
        ch.armingUntil = until;
        gaining.w.Give(*gaining.bot, gain, 1);
        EXPECT_EQ(gaining.Decide(), Goal::Breakable);
        EXPECT_DOUBLE_EQ(ch.armingUntil, gain == BlockType::Wood ? gaining.w.Now() + Challenger::ARMING_TIME : until);
    }
}

TEST(BotStrategies, TheChallengerCloseUpChargesOrShootsAtRandom) {
    // No arrows must mean no shots at all; 50 are more than the 40 ticks could use at one a tick.
    for (int arrows : {0, 50}) {
        SCOPED_TRACE(std::to_string(arrows) + " arrows");
        Scene s(Make<Challenger>()(), {}, arrows, 8.0f, true);
        int shots = 0, charges = 0;
        for (int tick = 0; tick < 40; ++tick) {
            // The count of raises runs on over the whole scene, so only its growth within this
            // tick tells a shot from a charge.
            int before = s.combat().raises;
            ASSERT_EQ(s.Decide(), Goal::Enemy);
            if (s.combat().raises > before) {
                ++shots;
                EXPECT_FALSE(s.bot->moving()) << "within 10 the bow stands";
            } else {
                ++charges;
                EXPECT_TRUE(s.bot->moving());
            }
        }
        if (arrows == 0) {
            EXPECT_EQ(shots, 0);
        } else {
            // The choice is random, so no exact split is asked for, only that each way comes up at
            // least 9 times in 40.
            EXPECT_GT(shots, 8);
            EXPECT_GT(charges, 8);
        }
    }
}

TEST(BotStrategies, AChallengerShortOfWoodOrStoneGoesForASourceOfThemBeforeNearerOre) {
    // A gold block two units off and a crate (Wood and Stone, mostly) six
    // units the other way. Ore neither bridges nor pays the anvil's Wood: a
    // Challenger that mined the nearest breakable for want of Wood could mine
    // ore for good, and with it the round would never end. The others keep
    // to the nearest.
    struct Case {
        const char* what;
        std::function<std::unique_ptr<BotBehaviour>()> make;
        Stock stock;
        bool toTheCrate;
    };
    // Each stock is one that makes its strategy gather, so the rows differ only in which source it
    // picks. The 40 Gold show that plenty of ore does not make up for missing Wood.
    const Case cases[] = {
        {"a Challenger with nothing, no arrows", Make<Challenger>(), {}, true},
        {"a Challenger with 40 Gold, no arrows", Make<Challenger>(), {0, 0, 40}, true},
        {"a Challenger with 5 Wood, no arrows", Make<Challenger>(), {5}, true},
        {"a Fighter with 3 Wood", Make<Fighter>(), {3}, false},
        {"a Farmer with nothing", Make<Farmer>(), {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built by hand instead of with Scene, whose crate three units off and anvil would disturb
        // the choice between the two sources.
        BotWorld w;
        w.Ground(-8, 8, -4, 4);
        Bot& bot = w.SpawnBot({0, 0, 0});
        GameObject* gold = w.Spawn("Breakables/Gold", {2, 0.5f, 0});
        GameObject* crate = w.Spawn("Breakables/Crate", {-6, 0, 0});
        w.Give(bot, BlockType::Wood, c.stock.W);
        w.Give(bot, BlockType::Stone, c.stock.S);
        w.Give(bot, BlockType::Gold, c.stock.G);
        bot.SetBehaviour(c.make());
        w.Frames(2);
        bot.UpdateBrain();
        EXPECT_EQ(bot.target(), c.toTheCrate ? crate : gold);
        EXPECT_TRUE(bot.moving());
    }
}

}  // namespace
}  // namespace isle::test
