// What keeps a round from locking up: a bot that cannot bridge stops short of
// the water and gives up on what lies across it, a stranded bot walks back
// the way it came (corner to corner along a bridge laid at a slant), a bot with its feet past an edge steps back the way it is
// going, a gap with ground at a slant is walked round, a figure on
// another's head is shoved off, a dropped figure lands, a Challenger chases
// the player across the islands, a bot by a goal that gives it nothing
// moves on, and a shoving match that nobody loses ends.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "BotFixture.h"

namespace isle::test {
namespace {

// Gathers at every decision, as the strategies do with no enemy about and nothing in stock.
struct Gatherer : BotBehaviour {
    const char* Name() const override { return "Gatherer"; }
    std::unique_ptr<BotBehaviour> NewOfKind() const override { return std::make_unique<Gatherer>(); }
    void Update() override { bot->FindBreakable(); }
};

// An empty object under the map to walk to.
GameObject& Marker(BotWorld& w, glm::vec3 at) {
    GameObject& marker = w.world.CreateObject("marker", w.map);
    marker.transform().SetPosition(at);
    return marker;
}

// Sends the bot walking to the object, as its gathering does.
void WalkTo(Bot& bot, GameObject& target) {
    bot.SetTarget(&target);
    bot.CollectResource(target.transform().position());
}

// Steps frame by frame for `seconds`, calling `each` after every frame; stops early when it returns true.
bool StepUntil(BotWorld& w, float seconds, const std::function<bool()>& each) {
    const int frames = int(seconds * 60 + 0.5f);
    for (int i = 0; i < frames; ++i) {
        w.Frames(1);
        if (each()) return true;
    }
    return false;
}

float FlatDistance(glm::vec3 a, glm::vec3 b) { return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z)); }

// A slab with its shore at z = 2.5, the water four cells wide, and ground
// again from z = 6.5; the bot stands one unit from the shore. A crate across
// the water is nearer to it than the crate on its own slab.
struct ShoreScene {
    BotWorld w;
    Bot* bot = nullptr;
    GameObject* across = nullptr;
    GameObject* walkable = nullptr;

    explicit ShoreScene(int wood) {
        w.Ground(-8, 2, -2, 2);
        w.Ground(-2, 2, 7, 10);
        bot = &w.SpawnBot({0, 0, 1});
        w.Give(*bot, BlockType::Wood, wood);
        across = w.Spawn("Breakables/Crate", {0, 0, 7});
        walkable = w.Spawn("Breakables/Crate", {-7, 0, 1});
        w.Frames(2);
    }
};

TEST(BotUnstuck, WithoutBlocksOnlyABreakableItCanWalkToIsChosen) {
    for (int wood : {0, 6}) {
        SCOPED_TRACE(std::to_string(wood) + " wood");
        ShoreScene s(wood);
        const glm::vec3 at = s.w.figure(*s.bot).transform().position();
        ASSERT_LT(glm::distance(at, s.across->transform().position()),
                  glm::distance(at, s.walkable->transform().position()));
        s.bot->FindBreakable();
        // With wood the way across is bridged as it walks; without, the crate
        // across would be walked at until the bot gave up on it.
        EXPECT_EQ(s.bot->target(), wood > 0 ? s.across : s.walkable);
        EXPECT_TRUE(s.bot->moving());
    }
}

TEST(BotUnstuck, StopsAtTheWaterWithoutBlocksAndGivesUpOnWhatLiesAcross) {
    ShoreScene s(0);
    Bot& bot = *s.bot;
    Character& figure = s.w.figure(bot);
    WalkTo(bot, *s.across);
    float farthest = -1e9f, lowest = 1e9f;
    auto watch = [&] {
        farthest = std::max(farthest, figure.transform().position().z);
        lowest = std::min(lowest, figure.transform().position().y);
    };
    StepUntil(s.w, Bot::STALL_TIME / 2, [&] {
        watch();
        return false;
    });
    EXPECT_TRUE(bot.hole());
    EXPECT_FALSE(figure.walking()) << "stands at the edge";
    EXPECT_FALSE(bot.GaveUpOn(s.across)) << "too soon to give up";
    const bool gaveUp = StepUntil(s.w, Bot::STALL_TIME, [&] {
        watch();
        return bot.GaveUpOn(s.across);
    });
    EXPECT_TRUE(gaveUp);
    EXPECT_FALSE(bot.GaveUpOn(s.walkable));
    EXPECT_LT(farthest, 2.5f) << "never stepped past the shore";
    EXPECT_GT(lowest, -0.1f) << "never fell";
    // The next decision gathers on this side.
    bot.FindBreakable();
    EXPECT_EQ(bot.target(), s.walkable);
    EXPECT_TRUE(bot.moving());
}

TEST(BotUnstuck, StrandedOnABridgeItWalksBackToTheWideGround) {
    BotWorld w;
    w.Ground(-4, 4, -4, 4);  // the wide ground, to z = 4.5
    w.Ground(0, 0, 5, 10);   // a bridge one block wide out of it, to z = 10.5
    Bot& bot = w.SpawnBot({0, 0, 0});
    Character& figure = w.figure(bot);
    w.Frames(2);
    WalkTo(bot, Marker(w, {0, 0, 10}));
    w.Seconds(3);
    ASSERT_GT(figure.transform().position().z, 9) << "out at the bridge's end";
    // The only thing to gather lies diagonally across the water, and it has nothing to bridge with.
    GameObject* across = w.Spawn("Breakables/Crate", {5, 0, 15});
    WalkTo(bot, *across);
    bot.SetBehaviour(std::make_unique<Gatherer>());
    bool retreated = false;
    float lowest = 1e9f;
    const bool back = StepUntil(w, 5, [&] {
        const glm::vec3 at = figure.transform().position();
        lowest = std::min(lowest, at.y);
        retreated = retreated || std::string(bot.goal()) == "retreat";
        return at.z < 4 && std::abs(at.x) < 4;
    });
    EXPECT_TRUE(retreated);
    EXPECT_TRUE(back) << "still out on the bridge at z = " << figure.transform().position().z;
    EXPECT_GT(lowest, -0.1f) << "never fell";
}

TEST(BotUnstuck, StrandedWithNoWayBackItWalksTheBentBridgeToWhatItCanGather) {
    BotWorld w;
    w.Ground(-4, 4, -4, 4);  // the wide ground
    w.Ground(5, 10, 0, 0);   // a bridge out of it to the east,
    w.Ground(10, 10, 1, 8);  // then north, to its end at (10, 8)
    // Spawned at the end: no trail to walk back along, no blocks to bridge with.
    Bot& bot = w.SpawnBot({10, 0, 8});
    Character& figure = w.figure(bot);
    // The nearest few lie across the water; the one it can reach lies on the
    // wide ground, where the straight way to it crosses the water too.
    for (glm::vec3 across : {glm::vec3{10, 0, 12}, glm::vec3{13, 0, 9}, glm::vec3{7, 0, 11}})
        w.Spawn("Breakables/Crate", across);
    GameObject* reachable = w.Spawn("Breakables/Crate", {-2, 0, 0});
    w.Frames(2);
    bot.SetBehaviour(std::make_unique<Gatherer>());
    float lowest = 1e9f;
    const bool reached = StepUntil(w, 20, [&] {
        lowest = std::min(lowest, figure.transform().position().y);
        return FlatDistance(figure.transform().position(), reachable->transform().position()) < Bot::REACH + 0.25f;
    });
    EXPECT_TRUE(reached) << "stopped at " << figure.transform().position().x << ", "
                         << figure.transform().position().z << " with the goal " << bot.goal();
    EXPECT_GT(lowest, -0.1f) << "never fell";
}

TEST(BotUnstuck, StrandedAtTheEndOfABridgeLaidAtASlantItWalksBackCornerToCorner) {
    // A bridge built on a walk at a slant: its blocks touch only at their
    // corners. Spawned at its end with no trail and no blocks, the bot saw
    // no way back (no corner was ever passed), let go of everything and
    // stood there for good; a Challenger there counted as cut off.
    BotWorld w;
    w.Ground(-4, 4, -4, 4);  // the wide ground
    for (int k = 1; k <= 4; ++k) w.Ground(4 + k, 4 + k, 4 + k, 4 + k);
    Bot& bot = w.SpawnBot({8, 0, 8}, 225);
    Character& figure = w.figure(bot);
    // The straight way to it leaves the bridge.
    GameObject* reachable = w.Spawn("Breakables/Crate", {-3, 0, 3});
    w.Frames(2);
    EXPECT_FALSE(bot.CutOff(reachable->transform().position(), Bot::ROUTE_REACH));
    bot.SetBehaviour(std::make_unique<Gatherer>());
    float lowest = 1e9f;
    const bool reached = StepUntil(w, 15, [&] {
        lowest = std::min(lowest, figure.transform().position().y);
        return FlatDistance(figure.transform().position(), reachable->transform().position()) < Bot::REACH + 0.25f;
    });
    EXPECT_TRUE(reached) << "stopped at " << figure.transform().position().x << ", "
                         << figure.transform().position().z << " with the goal " << bot.goal();
    EXPECT_GT(lowest, -0.1f) << "never fell";
}

TEST(BotUnstuck, CaughtAtTheLipOfAHoleWithAnAnvilBeyondItStepsOutTheOpenWay) {
    // A hole one cell wide in the ground, an anvil on the cell beyond it, the
    // figure on the hole's lip with its feet past the edge and its front
    // against the anvil, and its goal behind the anvil: the step back onto
    // ground goes any way but into the anvil.
    BotWorld w;
    w.Ground(-3, 3, -3, -1);
    w.Ground(-3, 3, 1, 3);
    w.Ground(-3, -1, 0, 0);
    w.Ground(1, 3, 0, 0);
    w.Spawn("Props/Anvil", {0, 0, 1});
    Bot& bot = w.SpawnBot({-0.18f, 0, 0.39f});
    Character& figure = w.figure(bot);
    w.Frames(2);
    WalkTo(bot, Marker(w, {0, 0, 3}));
    const glm::vec3 start = figure.transform().position();
    float lowest = 1e9f;
    // Pressed into the anvil it did not move at all; stepping off it moves
    // at once, well within the time the stall watch allows.
    const bool off = StepUntil(w, Bot::STALL_TIME / 2, [&] {
        lowest = std::min(lowest, figure.transform().position().y);
        return FlatDistance(figure.transform().position(), start) > 0.5f;
    });
    EXPECT_TRUE(off) << "still at " << figure.transform().position().x << ", " << figure.transform().position().z;
    EXPECT_GT(lowest, -0.1f) << "never fell";
}

TEST(BotUnstuck, WithItsFeetPastTheCornerOfABuiltLedgeItStepsBackTheWayItIsGoing) {
    // A ledge of built blocks along a strip of ground, with a notch one cell
    // wide between them: the figure stands on the ledge's corner with its
    // feet over the notch, no blocks left, and what it goes for lies along
    // the strip. A step back onto ground that did not look where the walk
    // heads sent it off the corner again at once, the detour round the
    // notch sent it back, and it shook there until it gave up.
    BotWorld w;
    w.Ground(-5, 4, 1, 4);    // the strip
    w.Ground(-3, -1, 0, 0);   // the ledge built along it, the notch at (0, 0)
    w.Ground(-5, 0, -1, -1);
    w.Ground(-2, 0, -2, -2);
    w.Ground(5, 5, -4, 4);    // the way on to the wide ground
    w.Ground(6, 16, -7, 4);
    Bot& bot = w.SpawnBot({0, 0, -0.4f}, 90);
    Character& figure = w.figure(bot);
    GameObject* crate = w.Spawn("Breakables/Crate", {14, 0, -1});
    w.Frames(2);
    bot.SetBehaviour(std::make_unique<Gatherer>());
    float lowest = 1e9f;
    const bool reached = StepUntil(w, 8, [&] {
        lowest = std::min(lowest, figure.transform().position().y);
        return FlatDistance(figure.transform().position(), crate->transform().position()) < Bot::REACH + 0.25f;
    });
    EXPECT_TRUE(reached) << "stopped at " << figure.transform().position().x << ", "
                         << figure.transform().position().z << " with the goal " << bot.goal();
    EXPECT_FALSE(bot.GaveUpOn(crate));
    EXPECT_GT(lowest, -0.1f) << "never fell";
}

TEST(BotUnstuck, AShovingMatchThatNobodyLosesEndsWithTheStrikersLettingGo) {
    // Two bots that go for each other on ground too wide to be shoved off:
    // their blows come at the same interval, each knocks the other back as
    // far as it is knocked itself, and they walk in again for good.
    BotWorld w;
    w.Ground(-12, 12, -12, 12);
    Bot& one = w.SpawnBot({0, 0, -1.5f}, 0);
    Bot& other = w.SpawnBot({0, 0, 1.5f}, 180);
    w.Join(w.figure(one));
    w.Join(w.figure(other));
    // Enough wood to go after whoever is nearest, however far it was knocked.
    for (Bot* bot : {&one, &other}) w.Give(*bot, BlockType::Wood, 10);
    w.Frames(2);
    one.SetBehaviour(std::make_unique<Fighter>());
    other.SetBehaviour(std::make_unique<Fighter>());
    int blows = 0;
    double pushedBefore = 1e9;
    const auto gaveUp = [&] {
        return one.GaveUpOn(&w.figure(other).gameObject()) || other.GaveUpOn(&w.figure(one).gameObject());
    };
    const bool ended = StepUntil(w, 60, [&] {
        const double pushed = w.figure(one).SecondsSincePush();
        blows += pushed < pushedBefore;
        pushedBefore = pushed;
        return gaveUp();
    });
    EXPECT_TRUE(ended) << "still at it after " << blows << " blows";
    EXPECT_GE(blows, Bot::FRUITLESS_BLOWS - 1) << "a match took place";
    // Letting go means going about something else, not walking in again at once.
    w.Seconds(2);
    EXPECT_GT(FlatDistance(w.figure(one).transform().position(), w.figure(other).transform().position()), 2.5f);
    for (Bot* bot : {&one, &other}) EXPECT_GT(w.figure(*bot).transform().position().y, -0.1f) << "nobody fell";
}

TEST(BotUnstuck, ABotThatFindsNothingToDoTriesItsTargetAgainOnceTheGiveUpRunsOut) {
    // A Challenger's shot from a bridge's end: the player lies beyond the
    // water, nothing lies within reach to gather, and it has no blocks.
    BotWorld w;
    w.Ground(0, 0, 0, 3);
    Bot& bot = w.SpawnBot({0, 0, 3});
    Character& player = w.SpawnFigure({0, 0, 20});
    w.Frames(2);
    const auto shoot = [&] { bot.ShootEnemy(player, 17); };
    w.combatOf(bot).arrows = 3;
    shoot();
    ASSERT_TRUE(bot.moving());
    ASSERT_TRUE(StepUntil(w, Bot::STALL_TIME + 1, [&] { return bot.GaveUpOn(&player.gameObject()); }));
    EXPECT_STREQ(bot.goal(), "none");
    // Deciding every second as a strategy does, it tries the shot again as
    // soon as it may: standing with nothing to do renews no give-up.
    const bool triedAgain = StepUntil(w, Bot::GIVE_UP_TIME + 2, [&] {
        if (std::fmod(w.Now(), 1.0) < 1.0 / 60) shoot();
        return std::string(bot.goal()) == "shoot";
    });
    EXPECT_TRUE(triedAgain) << "still " << bot.goal();
}

TEST(BotUnstuck, WithoutBlocksAGapIsWalkedRoundWhereGroundLiesAtASlant) {
    struct Case {
        const char* what;
        std::function<void(BotWorld&)> ground;
        glm::vec3 start, target;
        bool walksOn;
    };
    const Case cases[] = {
        // The way to the target crosses the shore at 40 degrees: turned by 45 it runs along the land.
        {"a shore at a slant to the way",
         [](BotWorld& w) { w.Ground(-2, 12, -2, 0); },
         {0, 0, -1}, {40, 0, 33}, true},
        {"a bridge heading off the target's bearing",
         [](BotWorld& w) {
             w.Ground(-2, 2, -2, 0);
             w.Ground(0, 0, 1, 12);
         },
         {0, 0, 0}, {8, 0, 18}, true},
        {"a straight shore, the target square across it",
         [](BotWorld& w) { w.Ground(-6, 6, -2, 0); },
         {0, 0, -1}, {0, 0, 20}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BotWorld w;
        c.ground(w);
        Bot& bot = w.SpawnBot(c.start);
        Character& figure = w.figure(bot);
        w.Frames(2);
        GameObject& target = Marker(w, c.target);
        WalkTo(bot, target);
        ASSERT_TRUE(StepUntil(w, 1, [&] { return bot.hole(); })) << "came to the gap";
        const glm::vec3 atGap = figure.transform().position();
        float lowest = 1e9f;
        StepUntil(w, 2, [&] {
            lowest = std::min(lowest, figure.transform().position().y);
            return false;
        });
        const glm::vec3 at = figure.transform().position();
        EXPECT_GT(lowest, -0.1f) << "never fell";
        if (c.walksOn) {
            EXPECT_TRUE(figure.walking());
            EXPECT_GT(FlatDistance(at, atGap), 2) << "walked on along the ground";
            EXPECT_LT(FlatDistance(at, c.target), FlatDistance(atGap, c.target) - 1) << "and nearer the target";
        } else {
            EXPECT_LT(FlatDistance(at, atGap), 0.5f) << "no drift along the shore";
            EXPECT_FALSE(figure.walking());
            EXPECT_NEAR(glm::length(w.Flat(figure.rb->velocity())), 0, 1e-3f);
        }
    }
}

TEST(BotUnstuck, WalksRoundAWallToWhatLiesBehindIt) {
    BotWorld w;
    w.Ground(-8, 8, -4, 10);
    // A wall two blocks high across the way, open at its east end.
    for (int x = -8; x <= 4; ++x)
        for (float y : {0.5f, 1.5f}) {
            GameObject& block = w.world.CreateObject("wall", w.map);
            block.transform().SetPosition({float(x), y, 3});
            block.AddComponent<BoxCollider>();
        }
    Bot& bot = w.SpawnBot({-2, 0, 0});
    Character& figure = w.figure(bot);
    GameObject* behind = w.Spawn("Breakables/Crate", {-2, 0, 6});
    w.Frames(2);
    bot.SetBehaviour(std::make_unique<Gatherer>());
    const bool reached = StepUntil(w, 10, [&] {
        return FlatDistance(figure.transform().position(), behind->transform().position()) < Bot::REACH + 0.25f;
    });
    EXPECT_TRUE(reached) << "stopped at " << figure.transform().position().x << ", "
                         << figure.transform().position().z;
    EXPECT_FALSE(bot.GaveUpOn(behind));
}

TEST(BotUnstuck, AFigureOnAnothersHeadShovesItOff) {
    BotWorld w;
    w.Ground(-3, 3, -3, 10);
    Bot& lowerBot = w.SpawnBot({0, 0, 0});
    Bot& upperBot = w.SpawnBot({0, 1.8f, 0});  // feet on the other's crown
    Character& lower = w.figure(lowerBot);
    Character& upper = w.figure(upperBot);
    w.Frames(1);
    lowerBot.Melee(upper);
    upperBot.Melee(lower);
    const bool shoved = StepUntil(w, 3, [&] { return lower.SecondsSincePush() < 1; });
    ASSERT_TRUE(shoved) << "still stacked: neither figure's blow reaches the other";
    EXPECT_GT(upper.SecondsSincePush(), w.Now()) << "the blow came from the one on top";
    w.Seconds(0.5f);
    // Side by side, two figures keep their centres 0.7 apart.
    EXPECT_GT(FlatDistance(lower.transform().position(), upper.transform().position()), 0.7f);
}

TEST(BotUnstuck, AFigureDroppedOntoTheGroundLandsAndOnlyThenStandsOnIt) {
    struct Case {
        const char* what;
        bool bot;
        bool target;
    };
    for (Case c : {Case{"a figure that is no bot's", false, false}, Case{"a bot with no target", true, false},
                   Case{"a bot standing by its target", true, true}}) {
        SCOPED_TRACE(c.what);
        BotWorld w;
        w.Ground(-3, 3, -3, 3);
        // A trigger volume (a pickup's, say) in the way down is nothing to stand on.
        GameObject& volume = w.world.CreateObject("volume", w.map);
        volume.transform().SetPosition({0, 1.5f, 0});
        volume.AddComponent<BoxCollider>().SetTrigger(true);
        const glm::vec3 drop{0, 2, 0};
        Bot* bot = c.bot ? &w.SpawnBot(drop) : nullptr;
        Character& figure = bot ? w.figure(*bot) : w.SpawnFigure(drop);
        if (c.target) bot->SetTarget(&Marker(w, {0, 0, Bot::ARRIVED / 2}));  // near enough: it stands
        // The highest the figure read as on the ground while clearly above it (0.2 up or more), if ever.
        float groundedAt = -1;
        const bool landed = StepUntil(w, 1, [&] {
            const float y = figure.transform().position().y;
            if (figure.OnGround && y > 0.2f) groundedAt = std::max(groundedAt, y);
            return figure.OnGround && std::abs(y) < 0.05f;
        });
        EXPECT_LT(groundedAt, 0) << "read as on the ground " << groundedAt << " up";
        EXPECT_TRUE(landed) << "hangs at " << figure.transform().position().y;
        w.Seconds(0.2f);
        EXPECT_TRUE(figure.OnGround);
        EXPECT_NEAR(figure.transform().position().y, 0, 0.05f);
        // Standing keeps what the vertical is doing: a lift carries the figure up.
        figure.rb->SetVelocity({0, 3, 0});
        w.Frames(6);
        EXPECT_GT(figure.transform().position().y, 0.15f);
    }
}

TEST(BotUnstuck, TheShippedAttackRangeLetsAChallengerChaseThePlayerAcrossTheIslands) {
    BotWorld probe;
    GameObject* shipped = probe.world.resources().LoadTemplate("Templates/Bot");
    ASSERT_TRUE(shipped && shipped->GetComponent<Bot>());
    const float shippedRange = shipped->GetComponent<Bot>()->data.attackRange;
    struct Case {
        const char* what;
        float attackRange;
        bool chases;
    };
    const float far = 40;  // the player's islet, beyond a moat
    for (Case c : {Case{"the shipped range", shippedRange, true},
                   Case{"the construction range", BotData{}.attackRange, false}}) {
        SCOPED_TRACE(c.what);
        BotWorld w;
        w.Ground(-2, 2, -2, 2);
        w.Ground(-1, 1, int(far) - 1, int(far) + 1);
        Bot& bot = w.SpawnBot({0, 0, 0});
        bot.data.attackRange = c.attackRange;
        w.Give(bot, BlockType::Wood, 5);  // enough to bridge with
        Character& player = w.SpawnFigure({0, 0, far});
        w.MakePlayer(player);
        bot.SetBehaviour(std::make_unique<Challenger>());
        w.Frames(2);
        GameObject& kept = Marker(w, {1, 0, 1});
        bot.SetTarget(&kept);
        bot.UpdateBrain();
        EXPECT_EQ(bot.target() == &player.gameObject(), c.chases);
        EXPECT_EQ(bot.moving(), c.chases);
        EXPECT_EQ(std::string(bot.goal()) == "chase", c.chases);
    }
}

TEST(BotUnstuck, AChallengerArmingItselfAwayFromThePlayerGetsThereInsteadOfTurningBack) {
    // The player 22 units off, the only crate 11 units farther the other
    // way, and one Wood and no arrows in hand: a chase takes the bot inside
    // the chasing distance, where it turns to gather, and the walk to the
    // crate takes it out again.
    BotWorld w;
    w.Ground(-3, 3, -2, 36);
    Character& player = w.SpawnFigure({0, 0, 0});
    w.MakePlayer(player);
    GameObject* crate = w.Spawn("Breakables/Crate", {0, 0, 33});
    Bot& bot = w.SpawnBot({0, 0, 22}, 180);
    w.Give(bot, BlockType::Wood, 1);
    bot.SetBehaviour(std::make_unique<Challenger>());
    Inventory& stock = *w.figure(bot)._Inventory;
    bool chased = false;
    const bool gathered = StepUntil(w, 20, [&] {
        chased = chased || std::string(bot.goal()) == "chase";
        return stock.GetResources(BlockType::Wood) + stock.GetResources(BlockType::Stone) > 1;
    });
    EXPECT_TRUE(chased);
    EXPECT_TRUE(gathered) << "stands " << FlatDistance(w.figure(bot).transform().position(), crate->transform().position())
                          << " from the crate, goal " << bot.goal();
}

TEST(BotUnstuck, StandingOnTheBlockItTargetsItGivesUpAndGathersElsewhere) {
    BotWorld w;
    w.Ground(-2, 2, -2, 16);
    GameObject* block = w.Spawn("Breakables/Stone", {0, 0.5f, 0});
    GameObject* far = w.Spawn("Breakables/Crate", {0, 0, 15});  // beyond the first search
    Bot& bot = w.SpawnBot({0, 1, 0});  // on top of the block, out of its own strikes' reach
    Character& figure = w.figure(bot);
    w.Frames(2);
    // The block was its goal before it ended up on top (a shove, a jump):
    // within reach, so it stands and strikes at nothing.
    WalkTo(bot, *block);
    ASSERT_FALSE(bot.moving());
    w.Seconds(Bot::IDLE_TIME - 1);
    EXPECT_FALSE(bot.GaveUpOn(block)) << "a bot at work by its goal is given time";
    EXPECT_NEAR(figure.transform().position().y, 1, 0.05f) << "still on the block";
    EXPECT_TRUE(StepUntil(w, 2, [&] { return bot.GaveUpOn(block); }));
    bot.FindBreakable();
    EXPECT_EQ(bot.target(), far);
    EXPECT_TRUE(bot.moving());
}

}  // namespace
}  // namespace isle::test
