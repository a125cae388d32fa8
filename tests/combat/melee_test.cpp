#include <gtest/gtest.h>

#include <vector>

#include "CombatWorld.h"
#include "combat/Melee.h"

namespace isle::test {
namespace {

TEST(Melee, StrikesOnlyWhoStandsWithinReachAhead) {
    struct Case {
        float distance;  // between the figures' centres; capsules of radius 0.35
        bool struck;
    };
    for (Case c : {Case{1.0f, true}, Case{2.2f, true}, Case{2.5f, false}}) {
        SCOPED_TRACE(c.distance);
        CombatWorld w;
        w.Floor(-4, 4, -4, 8);
        Character& striker = w.Figure({0, 0, 0});
        Character& victim = w.Figure({0, 0, c.distance}, 180);
        victim.GetComponent<Melee>()->SetEnabled(false);  // only one of them strikes here
        Character& behind = w.Figure({0, 0, -1.2f}, 180);  // back to back: it strikes nobody here
        int blows = 0, behindBlows = 0;
        victim.OnKnockback.Add([&](float) { ++blows; });
        behind.OnKnockback.Add([&](float) { ++behindBlows; });
        w.Seconds(1.5f);  // the first blow is due once the interval has passed since time 0
        EXPECT_EQ(blows, c.struck ? 1 : 0);
        EXPECT_EQ(behindBlows, 0) << "nothing behind the striker";
        EXPECT_FALSE(victim.LastHit) << "a shove credits nobody";
        EXPECT_FALSE(striker.LastHit);
    }
}

// Stood on another's head, a figure's ray passes over the other: the blow
// goes to the one underfoot instead.
TEST(Melee, AFigureOnAnothersHeadShovesTheOneUnderfoot) {
    CombatWorld w;
    w.Floor(-6, 6, -6, 6);
    Character& under = w.Figure({0, 0, 0});
    under.GetComponent<Melee>()->SetEnabled(false);  // its own ray passes under the other
    Character& above = w.Figure({0, 1.8f, 0});
    int blows = 0, blowsAbove = 0;
    under.OnKnockback.Add([&](float) { ++blows; });
    above.OnKnockback.Add([&](float) { ++blowsAbove; });
    w.Seconds(1.1f);  // just past the first interval
    EXPECT_EQ(blows, 1);
    EXPECT_EQ(blowsAbove, 0);
}

TEST(Melee, TheBlowPushesAlongTheStrikersFacingAndUpByTheStats) {
    CombatWorld w;
    w.Floor(-6, 6, -6, 6);
    Character& striker = w.Figure({0, 0, 0}, 90);  // facing +x
    Character& victim = w.Figure({1.5f, 0, 0}, 90);  // facing away: it cannot strike back
    victim.knockResistance = 2;
    striker.knockForce = 1.5f;
    Melee& melee = *striker.GetComponent<Melee>();
    std::vector<glm::vec3> pushes;
    for (int i = 0; i < 100 && pushes.empty(); ++i) {
        double before = melee.lastBlowTime();
        w.Frames(1);
        if (melee.lastBlowTime() != before) pushes.push_back(victim.rb->velocity());
    }
    ASSERT_EQ(pushes.size(), 1u);
    // (facing x 6 x 1.5 + up x 6) / 2, after one step of gravity.
    EXPECT_NEAR(pushes[0].x, 4.5f, 0.05f);
    EXPECT_NEAR(pushes[0].y, 3.0f - 9.81f * 0.02f, 0.05f);
    EXPECT_NEAR(pushes[0].z, 0, 0.05f);
}

TEST(Melee, FacingFiguresExchangeAtMostOneBlowEachPerInterval) {
    CombatWorld w;
    w.Floor(-4, 4, -4, 6);
    Character& a = w.Figure({0, 0, 0});
    Character& b = w.Figure({0, 0, 1.5f}, 180);
    // Held in place, so that each push leaves them where they stand.
    a.rb->SetKinematic(true);
    b.rb->SetKinematic(true);
    std::vector<double> onA, onB;
    a.OnKnockback.Add([&](float) { onA.push_back(w.Now()); });
    b.OnKnockback.Add([&](float) { onB.push_back(w.Now()); });
    w.Seconds(3.5f);
    for (auto* times : {&onA, &onB}) {
        ASSERT_EQ(times->size(), 3u);
        EXPECT_LE(times->front(), 1.0 + 0.021) << "the first blow as soon as the interval allows";
        for (size_t i = 1; i < times->size(); ++i) EXPECT_GT((*times)[i] - (*times)[i - 1], a.meleeRate);
    }
}

}  // namespace
}  // namespace isle::test
