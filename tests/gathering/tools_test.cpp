// Striking with tools: the strike rate, one breakable per strike, the switch
// between axe and pickaxe with its catalogue values, and the held model.

#include <gtest/gtest.h>

#include <vector>

#include "GatherFixture.h"
#include "characters/Character.h"
#include "gathering/BreakBehaviour.h"
#include "gathering/BreakableBlock.h"
#include "gathering/ItemController.h"

namespace isle::test {
namespace {

// The pointers belong to the spawned figure and stay null if the spawn fails, so tests assert
// `figure` before using the others. `times` stays empty until Listen is called.
struct Striker {
    Character* figure = nullptr;
    BreakBehaviour* strikes = nullptr;
    ItemController* items = nullptr;
    std::vector<double> times;  // of each OnBreak
};

// A figure at `at` facing +z, listening to its own strikes.
Striker MakeStriker(GatherWorld& w, glm::vec3 at) {
    Striker s;
    GameObject* o = w.Spawn("Characters/Character0", at);
    if (!o) return s;
    s.figure = o->GetComponent<Character>();
    s.strikes = o->GetComponent<BreakBehaviour>();
    s.items = o->GetComponent<ItemController>();
    return s;
}

void Listen(GatherWorld& w, Striker& s) {
    // The listener keeps a reference to `s`, so it is added only once the Striker sits in the
    // test's own variable. That variable must not be moved or end while frames still run.
    s.strikes->OnBreak.Add([&w, &s] { s.times.push_back(w.Now()); });
}

BreakableBlock* Ore(GatherWorld& w, const char* kind, glm::vec3 at) {
    GameObject* o = w.Spawn(std::string("Breakables/") + kind, at);
    return o ? o->GetComponent<BreakableBlock>() : nullptr;
}

// Looks at direct children only and passes null through, so calls can be nested to walk a path
// such as ArmR and then Hand.
GameObject* Child(GameObject* o, std::string_view name) {
    if (!o) return nullptr;
    for (Transform* t : o->transform().children())
        if (t->gameObject().name() == name) return &t->gameObject();
    return nullptr;
}

const char* HeldName(const Striker& s) {
    GameObject* held = s.items->ItemInstance();
    // With nothing in hand the result is an empty string, so a string comparison fails with a
    // readable message instead of reading a null pointer.
    return held ? held->name().c_str() : "";
}

TEST(Striking, ABlockInReachTakesABlowEveryBreakRateUntilItBreaks) {
    GatherWorld w;
    w.Ground(-3, 3, -3, 3);
    BreakableBlock* ore = Ore(w, "Stone", {0, 0.5f, 1});
    Striker s = MakeStriker(w, {0, 0, 0});
    ASSERT_TRUE(ore && s.figure);
    Listen(w, s);
    size_t effects = 0;
    // Effects are counted at the moment of each strike because they soon remove themselves and
    // would be missed after the 3 s run. One that is still alive at the next strike is counted
    // again, hence a lower bound rather than an exact number.
    s.strikes->OnBreak.Add([&] { effects += w.MapChildren("Hit") + w.MapChildren("BreakStone"); });
    w.Frames(2);
    EXPECT_STREQ(HeldName(s), "Axe") << "the axe is in hand at the start";
    // The walk is started only so that the check at the end can show that a strike ended it.
    s.figure->Walk();
    // Three seconds leave room for about six strikes at 0.5 s apart, so a count of three shows
    // that striking stops when the block breaks.
    w.Seconds(3);
    ASSERT_EQ(s.times.size(), 3u) << "three blows of 1 break it, and nothing is left to strike";
    // Strikes can only fall on frames, so the interval may be off by up to one and a half of them,
    // 0.025 s.
    EXPECT_NEAR(s.times[1] - s.times[0], 0.5, 1.5 / 60);
    EXPECT_NEAR(s.times[2] - s.times[1], 0.5, 1.5 / 60);
    EXPECT_TRUE(ore->_isDead);
    EXPECT_STREQ(HeldName(s), "Pickaxe") << "stone calls for the pickaxe";
    EXPECT_GE(effects, 2u) << "each strike leaves its hit and break effects";
    EXPECT_FALSE(s.figure->walking()) << "a strike stops the walk";
    w.Seconds(1.6f);
    EXPECT_EQ(w.MapChildren("Hit") + w.MapChildren("BreakStone"), 0u) << "effects remove themselves";
}

TEST(Striking, TheNewToolsRecordSetsTheRateAndDamageFromTheSwitchingBlowOn) {
    // The pickaxe's speed divides the figure's break rate (0.5 s).
    const struct {
        float speed;
        // The base of 0.5 s divided by the speed: 0.5 / 2 = 0.25 and 0.5 / 0.5 = 1.0.
        double interval;
    } kCases[] = {{2, 0.25}, {0.5, 1.0}};
    for (auto c : kCases) {
        SCOPED_TRACE(c.speed);
        GatherWorld w;
        w.Ground(-3, 3, -3, 3);
        w.data().ItemDic().at(ItemType::Pickaxe)->speed = c.speed;
        // With 1.5 per blow the health goes 3, 1.5, 0. The value left after one blow shows which
        // tool struck, and the second blow breaks the block.
        w.data().ItemDic().at(ItemType::Pickaxe)->damage = 1.5f;
        BreakableBlock* ore = Ore(w, "Stone", {0, 0.5f, 1});
        Striker s = MakeStriker(w, {0, 0, 0});
        ASSERT_TRUE(ore && s.figure);
        Listen(w, s);
        // The first strike comes at 0.5 s, and even at the faster rate the second is not due
        // before 0.75 s, so exactly one falls in this span.
        w.Seconds(0.55f);
        ASSERT_EQ(s.times.size(), 1u);
        EXPECT_FLOAT_EQ(ore->_health, 1.5f) << "the switching blow already strikes with the pickaxe";
        EXPECT_FLOAT_EQ(s.strikes->breakRate, 0.5f / c.speed);
        w.Seconds(float(c.interval) + 0.05f);
        ASSERT_EQ(s.times.size(), 2u);
        EXPECT_NEAR(s.times[1] - s.times[0], c.interval, 1.5 / 60);
        EXPECT_TRUE(ore->_isDead);
    }
}

TEST(Striking, OnlyTheFirstBreakableInReachIsStruckAndEachFigureKeepsItsOwnTool) {
    GatherWorld w;
    w.Ground(-4, 6, -3, 3);
    // The figures' rate of 0.5 s becomes 0.25 s for whoever takes up the pickaxe. The idle figure
    // shares this catalogue but must keep 0.5 s, so the rate has to be held per figure.
    w.data().ItemDic().at(ItemType::Pickaxe)->speed = 2;
    // The break point lies on the face the two blocks share.
    BreakableBlock* first = Ore(w, "Stone", {0, 0.5f, 1});
    BreakableBlock* second = Ore(w, "Stone", {1, 0.5f, 1});
    Striker miner = MakeStriker(w, {0.5f, 0, 0});
    // A second figure facing nothing keeps its axe and its rate.
    Striker idle = MakeStriker(w, {4, 0, -2});
    ASSERT_TRUE(first && second && miner.figure && idle.figure);
    Listen(w, miner);
    w.Seconds(1.1f);  // strikes at 0.5, 0.75 and 1.0 s
    EXPECT_EQ(miner.times.size(), 3u);
    EXPECT_TRUE(first->_isDead);
    EXPECT_EQ(second->_health, 3) << "one breakable per strike, the first the query meets";
    // The clock now stands at 1.35 s. The fourth strike, at 1.25 s, finds the first block gone and
    // lands on the second, and the fifth is not due until 1.5 s.
    w.Seconds(0.25f);
    EXPECT_EQ(second->_health, 2) << "the next one once the first is gone";
    EXPECT_FLOAT_EQ(miner.strikes->breakRate, 0.25f);
    EXPECT_FLOAT_EQ(idle.strikes->breakRate, 0.5f);
    EXPECT_STREQ(HeldName(idle), "Axe");
}

TEST(Striking, AKeptBreakableIsPassedOverAndWithNoWaitEveryBreakableInReachIsStruck) {
    // Healths of the two blocks (3 each) after the first frame that strikes.
    const struct {
        const char* name;
        bool keepFirst;
        // `rate` is the wait in force when the strike comes, and `defaultRate` is the base that a
        // newly taken tool divides by its speed. In the last case the first blow still waits 0.5
        // s, but taking up the pickaxe makes the rate 0, so the second block is struck in the same
        // frame.
        float rate, defaultRate;
        float firstHealth, secondHealth;
    } kCases[] = {
        {"one strike per wait", false, 0.5f, 0.5f, 2, 3},
        {"the kept one is passed over", true, 0.5f, 0.5f, 3, 2},
        {"no wait", false, 0, 0, 2, 2},
        {"the pickaxe taken up for the first leaves no wait", false, 0.5f, 0, 2, 2},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        GatherWorld w;
        w.Ground(-4, 6, -3, 3);
        BreakableBlock* first = Ore(w, "Stone", {0, 0.5f, 1});
        BreakableBlock* second = Ore(w, "Stone", {1, 0.5f, 1});
        Striker s = MakeStriker(w, {0.5f, 0, 0});
        ASSERT_TRUE(first && second && s.figure);
        GameObject& keeper = w.world.CreateObject("keeper");
        // The block is kept for an unrelated object, not for the striking figure, so the figure
        // has to pass it over.
        if (c.keepFirst) first->KeepForPlayer(keeper);
        Listen(w, s);
        // The rates are written after a first frame, so that taking up the starting axe cannot
        // overwrite them.
        w.Frames(1);
        s.strikes->breakRate = c.rate;
        s.strikes->defaultBreakRate = c.defaultRate;
        // Runs frame by frame and stops at the first strike, because with no wait another frame
        // would take further health. The cap of 60 frames, about a second, ends the loop if no
        // strike comes.
        for (int i = 0; i < 60 && s.times.empty(); ++i) w.Frames(1);
        ASSERT_FALSE(s.times.empty());
        EXPECT_EQ(first->_health, c.firstHealth);
        EXPECT_EQ(second->_health, c.secondHealth);
    }
}

TEST(Tools, SettingTheToolInHandReplacesItsModelAndAChoiceElsewhereWaits) {
    GatherWorld w;
    w.Ground(-2, 2, -2, 2);
    Striker s = MakeStriker(w, {0, 0, 0});
    ASSERT_NE(s.figure, nullptr);
    w.Frames(2);
    std::vector<std::string> made;
    // Added after the starting axe has been made, so the list holds only the models created by the
    // calls below.
    s.items->OnCreateItem.Add([&](GameObject& o) { made.push_back(o.name()); });
    ASSERT_EQ(s.items->currentCategory(), ItemCategory::Axe);
    GameObject* hand = Child(Child(&s.figure->gameObject(), "ArmR"), "Hand");
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(&s.items->ItemInstance()->transform().parent()->gameObject(), hand) << "held in the hand";

    s.items->SetItem(ItemCategory::Pickaxe, ItemType::PickaxeGold);
    EXPECT_TRUE(made.empty()) << "the pickaxe is not in hand: nothing changes yet";
    s.items->SetItem(ItemCategory::Axe, ItemType::AxeDiamond);
    EXPECT_EQ(made, (std::vector<std::string>{"AxeDiamond"}));
    EXPECT_FLOAT_EQ(s.strikes->damage, w.data().Item(ItemType::AxeDiamond)->damage);
    EXPECT_FLOAT_EQ(s.strikes->breakRate, 0.5f / w.data().Item(ItemType::AxeDiamond)->speed);
    // Resets the axe category alone: the axe returns to the basic one, while the pickaxe chosen
    // earlier, though never held, is still remembered.
    s.items->ResetItem(ItemCategory::Axe);
    EXPECT_EQ(s.items->GetItem(ItemCategory::Axe), ItemType::Axe);
    EXPECT_EQ(s.items->GetItem(ItemCategory::Pickaxe), ItemType::PickaxeGold);
    // A frame passes before the count so that the removal of replaced models can take effect. The
    // starting axe, the diamond one and the basic one were all made for this hand, and one must
    // remain.
    w.Frames(1);
    EXPECT_EQ(hand->transform().children().size(), 1u) << "the replaced models are gone";

    // Building hides the held model without discarding it, so ItemInstance still returns an object
    // that can be asked whether it is active.
    s.figure->Build(true);
    EXPECT_FALSE(s.items->ItemInstance()->activeSelf()) << "hidden while building";
    s.figure->Build(false);
    EXPECT_TRUE(s.items->ItemInstance()->activeSelf());
}

}  // namespace
}  // namespace isle::test
