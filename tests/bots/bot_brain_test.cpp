// The bot brain: what a bot is made of, its decision rhythm, walking and the
// hole test, bridging, the bow's close-in and release, gathering, crafting at
// anvils, and what its death hands on.

#include <gtest/gtest.h>

#include <cmath>

#include "BotFixture.h"
#include "combat/Anvil.h"
#include "combat/Arrow.h"
#include "combat/BowController.h"
#include "characters/ShootController.h"
#include "gathering/BuildController.h"
#include "gathering/Tree.h"
#include "platform/ui/UiText.h"

namespace isle::test {
namespace {

// Counts its decisions and does nothing else.
struct CountingStrategy : BotBehaviour {
    // Points at the test's own counter, so the count can still be read after the bot has dropped
    // the strategy.
    int* ticks;
    explicit CountingStrategy(int* t) : ticks(t) {}
    const char* Name() const override { return "Counting"; }
    // Hands the same pointer on, so a strategy made from this one adds to the same count.
    std::unique_ptr<BotBehaviour> NewOfKind() const override { return std::make_unique<CountingStrategy>(ticks); }
    void Update() override { ++*ticks; }
};

// Unsigned angle between the facing and the direction to `to`, measured on the ground plane: atan2
// of the flat cross and dot products, so neither vector needs normalising and height plays no
// part. From the origin facing +z, a target at (0.2, 0, -2) gives atan2(0.2, -2), about 174
// degrees.
float YawTowardDegrees(const Transform& from, glm::vec3 to) {
    glm::vec3 f = from.forward(), d = to - from.position();
    float a = std::atan2(f.z * d.x - f.x * d.z, f.x * d.x + f.z * d.z);
    return std::abs(glm::degrees(a));
}

TEST(BotBrain, AFigureIsClonedAndFittedOutForABot) {
    struct Case {
        int level;
        int wood;
    };
    // Level 1 is the case without starting wood; levels 2 and 5 both expect 10, so the gift does
    // not grow with the level.
    for (Case c : {Case{1, 0}, Case{2, 10}, Case{5, 10}}) {
        BotWorld w(c.level);
        Bot& bot = w.SpawnBot({0, 0, 0});
        Character& figure = w.figure(bot);
        SCOPED_TRACE("level " + std::to_string(c.level));
        EXPECT_EQ(&figure.transform().parent()->gameObject(), &bot.gameObject());
        EXPECT_EQ(figure._Inventory->GetResources(BlockType::Wood), c.wood);
        w.Frames(2);
        EXPECT_EQ(figure.gameObject().GetComponent<ShootController>(), nullptr) << "bots aim by turning";
        const Character* source = nullptr;
        // The source template is found by name, so this relies on the clone keeping its template's
        // name.
        for (auto& tpl : w.data().characterTemplates)
            if (tpl && tpl->name() == figure.gameObject().name()) source = tpl->GetComponent<Character>();
        ASSERT_NE(source, nullptr) << "cloned from one of the character templates";
        // Compared with the template's own rate rather than a fixed number, so the check holds
        // whichever template was cloned.
        EXPECT_FLOAT_EQ(figure.meleeRate, source->meleeRate + 0.75f) << "blows come further apart";
        ASSERT_TRUE(figure.tName);
        EXPECT_TRUE(figure.tName->gameObject().activeInHierarchy());
    }
}

TEST(BotBrain, DecidesOneSecondAfterItsFirstFrameThenEverySecond) {
    BotWorld w;
    w.Ground(-3, 3, -3, 3);
    Bot& bot = w.SpawnBot({0, 0, 0});
    int ticks = 0;
    bot.SetBehaviour(std::make_unique<CountingStrategy>(&ticks));
    // The checks fall at about 0.9, 1.1 and 4.1 seconds, a tenth away from the whole seconds on
    // which decisions come, so frame rounding cannot tip a count. By 4.1 the decisions at 1, 2, 3
    // and 4 seconds have been made.
    w.Seconds(0.9f);
    EXPECT_EQ(ticks, 0);
    w.Seconds(0.2f);
    EXPECT_EQ(ticks, 1);
    w.Seconds(3);
    EXPECT_EQ(ticks, 4);
    bot.SetBehaviour(nullptr);
    w.Seconds(2);  // no strategy, no decision, no crash
    EXPECT_EQ(ticks, 4);
}

TEST(BotBrain, WalksTowardItsTargetUntilHalfAUnitAwayOnTheGround) {
    struct Case {
        float ahead;  // the target's flat distance straight ahead
        float height;
        bool walks;
    };
    // 0.4 and 0.6 lie on either side of the half-unit stop. The last case is 0.4 away on the flat
    // but about 3.03 in space, so it would walk if height counted.
    for (Case c : {Case{0.4f, 0, false}, Case{0.6f, 0, true}, Case{5, 0, true}, Case{0.4f, 3, false}}) {
        SCOPED_TRACE("target " + std::to_string(c.ahead) + " ahead, " + std::to_string(c.height) + " up");
        BotWorld w;
        w.Ground(-2, 2, -2, 8);
        Bot& bot = w.SpawnBot({0, 0, 0});
        w.Seconds(0.3f);
        GameObject& goal = w.world.CreateObject("goal", w.map);
        goal.transform().SetPosition({0, c.height, c.ahead});
        bot.SetTarget(&goal);
        bot.Melee(*w.SpawnFigure({0, 0, 20}).gameObject().GetComponent<Character>());  // sets _move
        // Melee has also turned the target to the rival 20 units off, so the goal has to be set
        // again. Without this the near cases would walk too.
        bot.SetTarget(&goal);
        w.Frames(3);
        Character& figure = w.figure(bot);
        glm::vec3 v = figure.rb->velocity();
        EXPECT_EQ(figure.walking(), c.walks);
        if (c.walks)
            EXPECT_GT(v.z, 0.9f * figure.speed);
        else
            EXPECT_NEAR(glm::length(v), 0, 1e-3f);
    }
}

TEST(BotBrain, AStrategysTargetThatIsDestroyedLeavesTheBotStanding) {
    BotWorld w;
    w.Ground(-2, 2, -2, 3);
    Bot& bot = w.SpawnBot({0, 0, -1});
    w.Seconds(0.3f);
    // Far beyond the slab, so the bot has reason to keep going in this direction for as long as
    // the rival exists.
    Character& rival = w.SpawnFigure({0, 0, 30});
    bot.Melee(rival);
    w.Seconds(0.5f);
    // Proves the bot was on its way before the target vanishes; a bot that had never moved would
    // pass the later checks for the wrong reason.
    ASSERT_TRUE(w.figure(bot).walking());
    w.world.Destroy(&rival.gameObject());
    w.Seconds(3);  // long enough to glide off the slab at walking speed
    Character& figure = w.figure(bot);
    // Cells reach half a unit past their centre, so the row at z = 3 ends at 3.5, the edge of the
    // slab.
    EXPECT_LT(figure.transform().position().z, 3.5f);
    EXPECT_NEAR(figure.transform().position().y, 0, 0.1f) << "still on the ground";
    EXPECT_NEAR(glm::length(w.Flat(figure.rb->velocity())), 0, 1e-3f);
    EXPECT_FALSE(figure.walking());
}

TEST(BotBrain, StopsAtTheEdgeWithoutBlocksAndBridgesWithWood) {
    for (int wood : {0, 6}) {
        SCOPED_TRACE(std::to_string(wood) + " wood");
        BotWorld w;
        w.Ground(-2, 2, -2, 2);  // a gap from z = 2.5 to 6.5, then ground again
        w.Ground(-2, 2, 7, 14);
        Bot& bot = w.SpawnBot({0, 0, 0});
        // The world is at level 1, where a bot starts without wood, so it holds exactly 0 or 6
        // here.
        w.Give(bot, BlockType::Wood, wood);
        w.Seconds(0.3f);
        Character& goal = w.SpawnFigure({0, 0, 13});
        bot.Melee(goal);
        // Long enough both to reach the near edge and, with wood, to lay the bridge and get past z
        // = 7.
        w.Seconds(3);
        Character& figure = w.figure(bot);
        glm::vec3 at = figure.transform().position();
        EXPECT_NEAR(at.y, 0, 0.1f) << "never fell";
        if (wood == 0) {
            EXPECT_TRUE(bot.hole());
            EXPECT_GT(at.z, 1.0f) << "walked up to the edge";
            EXPECT_LT(at.z, 2.5f);
            EXPECT_NEAR(glm::length(figure.rb->velocity()), 0, 1e-3f);
            // It keeps turning toward a target that moves round it.
            goal.transform().SetPosition({-8, 0, 0});
            // The bot stands between z = 1 and 2.5 facing +z, so the moved goal is a turn of
            // roughly 97 to 107 degrees. Coming within 5 shows that being stopped at a hole does
            // not stop the turning.
            w.Seconds(0.5f);
            EXPECT_LT(YawTowardDegrees(figure.transform(), goal.transform().position()), 5);
        } else {
            EXPECT_GT(at.z, 7) << "across the gap";
            // The gap from 2.5 to 6.5 takes cells at z = 3, 4, 5 and 6, one wood for each, so 6 -
            // 4 = 2 remain.
            EXPECT_EQ(figure._Inventory->GetResources(BlockType::Wood), 2) << "four cells bridged";
        }
    }
}

TEST(BotBrain, TurnsTowardItsTargetWithinAboutThreeTenthsOfASecond) {
    BotWorld w;
    w.Ground(-3, 3, -3, 3);
    Bot& bot = w.SpawnBot({0, 0, 0});
    w.Seconds(0.3f);
    GameObject& behind = w.world.CreateObject("behind", w.map);
    // The small sideways offset makes the turn about 174 degrees instead of an exact half turn, so
    // one way round is shorter.
    behind.transform().SetPosition({0.2f, 0, -2});  // nearly straight behind; _move stays false
    bot.SetTarget(&behind);
    Transform& t = w.figure(bot).transform();
    w.Frames(3);
    float early = YawTowardDegrees(t, behind.transform().position());
    // Three frames in, more than half of the swing must still be left; a snap to the target would
    // read near zero.
    EXPECT_GT(early, 90) << "a swing, not a snap";
    w.Seconds(0.3f);
    EXPECT_LT(YawTowardDegrees(t, behind.transform().position()), 10);
    EXPECT_NEAR(t.up().y, 1, 1e-4f) << "about the vertical only";
    EXPECT_EQ(bot.debugTarget.get(), &behind);
}

TEST(BotBrain, AKnockbackSuspendsSteeringForItsDurationWhileDecisionsGoOn) {
    BotWorld w;
    w.Ground(-3, 3, -3, 12);
    Bot& bot = w.SpawnBot({0, 0, 0});
    int ticks = 0;
    // A strategy that does nothing but count leaves the target set by hand below untouched when
    // the one-second decision comes.
    bot.SetBehaviour(std::make_unique<CountingStrategy>(&ticks));
    w.Seconds(0.9f);
    Character& rival = w.SpawnFigure({0, 0, 10});
    bot.Melee(rival);
    w.Seconds(0.2f);
    Character& figure = w.figure(bot);
    // The push goes along x while the rival lies along +z, so the x velocity shows the push and
    // the z velocity the steering. VelocityChange ignores mass, so the figure gains 3 units per
    // second whatever it weighs.
    figure.Knockback({3, 0, 0}, 0.5f, ForceMode::VelocityChange);
    w.Seconds(0.3f);
    EXPECT_TRUE(bot.frozen());
    EXPECT_GT(figure.rb->velocity().x, 2) << "the push plays out unhindered";
    EXPECT_EQ(ticks, 1);
    // The push came at about 1.1 seconds and lasts 0.5. The first look, at 1.4, is inside it; this
    // one, at 1.75, is past its end at 1.6.
    w.Seconds(0.35f);
    EXPECT_FALSE(bot.frozen());
    EXPECT_NEAR(figure.rb->velocity().x, 0, 0.2f * figure.speed) << "steering again, toward the rival";
    EXPECT_GT(figure.rb->velocity().z, 0.9f * figure.speed);
}

TEST(BotBrain, TheBowClosesInAndReleasesOnlyWhenNearAndAimed) {
    struct Case {
        const char* what;
        float dist;
        float bearing;  // degrees off the bot's facing
        int arrows;
        bool attacks, moves, shoots;
    };
    // The cases bracket the limits. An attack starts at 29.9 but not at 30; the bot walks at 12,
    // stands without shooting at 10 and shoots at 8; the aim passes at 30 degrees off and fails at
    // 45. Without arrows even a near enemy straight ahead is left alone.
    const Case cases[] = {
        {"beyond the bow's range", 12, 0, 3, true, true, false},
        {"in range, ahead", 8, 0, 3, true, false, true},
        {"in range, 30 degrees off", 8, 30, 3, true, false, true},
        {"in range, 45 degrees off", 8, 45, 3, true, false, false},
        {"at the bow's range", 10, 0, 3, true, false, false},
        {"just inside attack range", 29.9f, 0, 3, true, true, false},
        {"at attack range", 30, 0, 3, false, false, false},
        {"no arrows", 8, 0, 0, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BotWorld w;
        w.Ground(-1, 1, -1, 1);
        Bot& bot = w.SpawnBot({0, 0, 0});
        RecordingCombat& combat = w.combatOf(bot);
        combat.arrows = c.arrows;
        // The bearing is turned from +z toward +x, so 8 units at 30 degrees puts the enemy at (4,
        // 0, 6.93).
        float a = glm::radians(c.bearing);
        Character& enemy = w.SpawnFigure({c.dist * std::sin(a), 0, c.dist * std::cos(a)});
        w.Frames(2);
        // Exactly where the case says, whatever the last step settled.
        w.figure(bot).transform().SetPosition({0, 0, 0});
        enemy.transform().SetPosition({c.dist * std::sin(a), 0, c.dist * std::cos(a)});
        // The distance is passed in by the caller, so it must agree with the positions set just
        // above, from which the aim follows.
        bot.ShootEnemy(enemy, c.dist);
        EXPECT_EQ(combat.raises, c.attacks ? 1 : 0);
        // When no attack starts, the enemy must not have become the target either.
        EXPECT_EQ(bot.target() == &enemy.gameObject(), c.attacks);
        EXPECT_EQ(bot.moving(), c.moves);
        EXPECT_EQ(combat.throws, c.shoots ? 1 : 0) << "one arrow per call at most";
    }
}

TEST(BotBrain, GathersAtTheNearestStandingBreakableWithinTenUnitsElseFarther) {
    BotWorld w;
    w.Ground(-12, 12, -2, 2);
    // Yaw 90 faces +x, toward the crates. The stone lies behind the bot and must still win, so
    // distance decides and not facing.
    Bot& bot = w.SpawnBot({0, 0, 0}, 90);
    RecordingCombat& combat = w.combatOf(bot);
    GameObject* near = w.Spawn("Breakables/Crate", {6, 0, 0});
    GameObject* nearer = w.Spawn("Breakables/Stone", {-4, 0.5f, 0});
    GameObject* far = w.Spawn("Breakables/Crate", {11, 0, 0});  // beyond the first search
    ASSERT_TRUE(near && nearer);
    w.Frames(2);
    bot.FindBreakable();
    EXPECT_EQ(combat.lowers, 1);
    EXPECT_EQ(bot.target(), nearer);
    EXPECT_TRUE(bot.moving());
    // A broken one is not found until it comes back.
    nearer->GetComponent<Breakable>()->Damage(1000);
    // Frames are stepped between the damage and the next search so the break has taken effect
    // before the bot looks again.
    w.Frames(2);
    bot.FindBreakable();
    EXPECT_EQ(bot.target(), near);
    // Nothing within ten units: the search goes farther rather than leave
    // the bot by a stump until it grows back.
    w.world.Destroy(near);
    w.Frames(1);
    bot.FindBreakable();
    EXPECT_EQ(bot.target(), far);
    // Nothing anywhere: the goal stays, the bow still goes down.
    w.world.Destroy(far);
    // A fresh target that the search could not have picked itself, so finding it still set proves
    // an empty search leaves the target alone.
    GameObject& keep = w.world.CreateObject("keep", w.map);
    bot.SetTarget(&keep);
    w.Frames(1);
    bot.FindBreakable();
    EXPECT_EQ(bot.target(), &keep);
    // One lowering for each of the four searches, including the last, which found nothing.
    EXPECT_EQ(combat.lowers, 4);
    // Within reach of the resource the walk stops; a block's corner is 1.06 from its centre.
    bot.CollectResource(w.figure(bot).transform().position() + glm::vec3(1.1f, 0, 0));
    EXPECT_FALSE(bot.moving());
    // Both spots are offsets from where the figure stands now, so any drift during the earlier
    // frames does not matter. The reach lies somewhere between 1.1 and 1.3.
    bot.CollectResource(w.figure(bot).transform().position() + glm::vec3(1.3f, 0, 0));
    EXPECT_TRUE(bot.moving());
}

TEST(BotBrain, CraftsAtTheNearestAnvilByTheRarestMaterialHeld) {
    struct Case {
        int wood, stone, gold, diam;
        ArrowType arrow;
        BlockType material;
    };
    // The order tried is diamond, gold, stone, wood, and holding one piece is enough: 5 wood, 3
    // stone and 2 gold still choose gold. With nothing held the request falls through to wood, and
    // is made all the same.
    const Case cases[] = {
        {1, 0, 0, 1, ArrowType::Diamond, BlockType::Diam},  // Diamond even without the Wood to pay for it
        {5, 3, 2, 0, ArrowType::Gold, BlockType::Gold},
        {2, 1, 0, 0, ArrowType::Stone, BlockType::Stone},
        {3, 0, 0, 0, ArrowType::Wood, BlockType::Wood},
        {0, 0, 0, 0, ArrowType::Wood, BlockType::Wood},
    };
    for (const Case& c : cases) {
        BotWorld w;
        w.Ground(-6, 6, -2, 2);
        Bot& bot = w.SpawnBot({0, 0, 0});
        RecordingCombat& combat = w.combatOf(bot);
        // The nearest anvil is about 0.71 away, inside the one unit needed to craft. It sits in
        // the middle of the list, so taking the first or the last entry would fail.
        combat.anvils = {&w.Anvil({5, 0, 0}), &w.Anvil({-0.5f, 0, 0.5f}), &w.Anvil({-5, 0, 0})};
        w.Give(bot, BlockType::Wood, c.wood);
        w.Give(bot, BlockType::Stone, c.stone);
        w.Give(bot, BlockType::Gold, c.gold);
        w.Give(bot, BlockType::Diam, c.diam);
        w.Frames(2);
        bot.FindAnvil();
        EXPECT_EQ(bot.target(), combat.anvils[1]);
        EXPECT_FALSE(bot.moving());
        // Fatal on failure, since the next lines index the first craft.
        ASSERT_EQ(combat.crafts.size(), 1u);
        EXPECT_EQ(combat.crafts[0].arrow, c.arrow);
        EXPECT_EQ(combat.crafts[0].material, c.material);
    }
    // Farther than a unit: walk there, craft nothing yet. No anvil at all: nothing changes.
    BotWorld w;
    w.Ground(-6, 6, -2, 2);
    Bot& bot = w.SpawnBot({0, 0, 0});
    RecordingCombat& combat = w.combatOf(bot);
    w.Frames(2);
    bot.FindAnvil();
    EXPECT_EQ(bot.target(), nullptr);
    EXPECT_FALSE(bot.moving());
    // At 4 units the anvil becomes the target but is out of crafting reach, so the bot walks.
    combat.anvils = {&w.Anvil({4, 0, 0})};
    bot.FindAnvil();
    EXPECT_EQ(bot.target(), combat.anvils[0]);
    EXPECT_TRUE(bot.moving());
    EXPECT_TRUE(combat.crafts.empty());
}

TEST(BotBrain, TheGamesCombatIsTheFiguresOwnBowAndTheMapsAnvils) {
    BotWorld w;
    w.Ground(-6, 6, -2, 2);
    Bot& bot = w.SpawnBot({0, 0, 0});
    // Replaces the recording combat that SpawnBot put in, so the calls below act on the real bow
    // and inventory.
    bot.SetCombat(MakeBotCombat());
    GameObject& anvil = w.world.CreateObject("Anvil", w.map);
    anvil.AddComponent<isle::Anvil>();
    anvil.transform().SetPosition({-3, 0, 0});
    w.Frames(2);
    BotCombat& combat = bot.combat();
    Character& figure = w.figure(bot);
    BowController* bow = figure._BowController.get();
    ASSERT_NE(bow, nullptr) << "every figure carries a bow";
    EXPECT_EQ(combat.Anvils(w.mapComponent()), (std::vector<GameObject*>{&anvil}));
    EXPECT_FALSE(combat.HasArrow(figure)) << "no arrows at level 1";

    figure._Inventory->AddResource(BlockType::Wood, 5);
    figure._Inventory->AddResource(BlockType::Stone, 1);
    // A stone arrow costs one stone and two wood, which takes the wood from 5 to 3.
    combat.CraftArrow(figure, ArrowType::Stone, BlockType::Stone);
    EXPECT_EQ(combat.ArrowCount(figure), 1);
    EXPECT_EQ(figure._Inventory->GetResources(BlockType::Wood), 3);
    // The 3 wood left would pay for another, so it is the missing stone alone that refuses the
    // craft.
    combat.CraftArrow(figure, ArrowType::Stone, BlockType::Stone);  // no stone left: nothing
    EXPECT_EQ(combat.ArrowCount(figure), 1);

    combat.ThrowArrow(figure);  // the bow is down: nothing leaves it
    EXPECT_EQ(combat.ArrowCount(figure), 1);
    // Raising has to come before the throw: the same call a moment earlier, with the bow down,
    // kept the arrow.
    combat.RaiseBow(figure);
    EXPECT_TRUE(bow->IsActive());
    combat.ThrowArrow(figure);
    EXPECT_EQ(combat.ArrowCount(figure), 0);
    w.Frames(1);
    EXPECT_FALSE(w.map->GetComponentsInChildren<Arrow>().empty()) << "the arrow is in flight, on the map";
    combat.LowerBow(figure);
    EXPECT_FALSE(bow->IsActive());
}

TEST(BotBrain, AFallDestroysTheBotAndTheChallengerRoleIsHandedOn) {
    // Over many seeds every remaining bot inherits the role some of the time.
    std::vector<int> heirs(3, 0);
    for (uint64_t seed = 1; seed <= 24; ++seed) {
        BotWorld w;
        // Seeded before the challenger falls, so the choice of heir is repeatable for a given seed
        // and can differ between seeds.
        w.world.random().Seed(seed);
        w.Ground(-8, 8, -2, 2);
        Bot& challenger = w.SpawnBot({-6, 0, 0});
        // Strategies are set by hand so that exactly one challenger exists at the start, and any
        // challenger found later must have inherited the role.
        challenger.SetBehaviour(std::make_unique<Challenger>());
        std::vector<Bot*> others;
        for (int i = 0; i < 3; ++i) {
            others.push_back(&w.SpawnBot({float(i * 2), 0, 0}));
            others.back()->SetBehaviour(std::make_unique<Fighter>());
        }
        w.Frames(2);
        // Moving the figure far below the slab stands in for a fall. The bot is destroyed within
        // the next frames, so `challenger` must not be used after them.
        w.figure(challenger).transform().SetPosition({-6, -60, 0});
        w.Frames(2);
        // Fatal on failure: the loop below reads `others`, which is valid only while those three
        // bots are still alive.
        ASSERT_EQ(w.mapComponent().Bots().size(), 3u);
        int challengers = 0;
        for (size_t i = 0; i < others.size(); ++i)
            if (dynamic_cast<Challenger*>(others[i]->behaviour())) {
                ++challengers;
                ++heirs[i];
                // The heir starts with its chase time at zero instead of carrying on the fallen
                // bot's.
                EXPECT_EQ(static_cast<Challenger*>(others[i]->behaviour())->chaseEnemyTime, 0);
            }
        // Exactly one: the role is neither lost nor given to several bots.
        EXPECT_EQ(challengers, 1);
        if (seed == 1) {
            // The last bot falling hands nothing on, and a fallen fighter hands nothing on.
            for (Bot* b : others) w.figure(*b).transform().SetPosition({0, -60, 0});
            // The heir and both fighters fall together, so the role may have no living bot left to
            // go to; the round's list and the map must both end up empty.
            w.Frames(2);
            EXPECT_TRUE(w.mapComponent().Bots().empty());
            EXPECT_EQ(w.MapChildren("Bot"), 0u);
        }
    }
    // If the pick is even, the chance that 24 draws miss one of the three bots is about 3 *
    // (2/3)^24, or 0.0002. The seeds are fixed, so the result does not vary from run to run.
    for (int n : heirs) EXPECT_GT(n, 0);
}

}  // namespace
}  // namespace isle::test
