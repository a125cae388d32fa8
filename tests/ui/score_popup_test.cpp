/*
 * Plays rounds on the shipped islands to check a figure's kill pop-up: its wording and alpha over
 * time, what overlapping calls do to it, and which figure shows it after a fall. The timing tests
 * call Display directly and step frames from a clock reading taken just before the first call.
 * Each case builds its own round, so no text or running fade carries over.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "HudRound.h"
#include "platform/ui/UiText.h"
#include "ui/UI_Score.h"

namespace isle::test {
namespace {

// The figure must have its Score set, since the pointer is followed unchecked.
UiText& Label(Character& c) { return *c.Score->text; }

// Frames of 1/60 s until `seconds` of game time have passed since `from`.
void Until(HudRound& f, float from, float seconds) {
    while (f.world.time().time - from < seconds - 1e-4f) f.Frames();
}

}  // namespace

TEST(ScorePopup, ShowsTheCountThenFadesInHoldsAndFadesOut) {
    struct Case {
        int kills;
        const char* reads;
    };
    for (Case c : {Case{1, "+1 Kill"}, Case{3, "+3 Kill"}}) {
        HudRound f;
        Character& figure = f.figure();
        ASSERT_NE(figure.Score.get(), nullptr) << "every figure template carries its pop-up";
        EXPECT_EQ(Label(figure).text, "");
        EXPECT_EQ(Label(figure).alpha(), 0.0f) << "hidden until it scores";

        const float t0 = f.world.time().time;
        figure.Score->Display(c.kills);
        EXPECT_EQ(Label(figure).text, c.reads);
        // Until can stop up to a frame late, about 0.017 s, so samples keep clear of the turning
        // points: 1.95 s lands by 1.97 s, still before the 2 s fade-out.
        Until(f, t0, 0.1f);
        EXPECT_GT(Label(figure).alpha(), 0.0f);
        EXPECT_LT(Label(figure).alpha(), 1.0f);
        Until(f, t0, 0.25f);
        EXPECT_FLOAT_EQ(Label(figure).alpha(), 1.0f);
        Until(f, t0, 1.95f);
        EXPECT_FLOAT_EQ(Label(figure).alpha(), 1.0f) << "held until 2 s";
        Until(f, t0, 2.3f);
        EXPECT_LT(Label(figure).alpha(), 1.0f);
        Until(f, t0, 2.55f);
        EXPECT_FLOAT_EQ(Label(figure).alpha(), 0.0f) << "gone at 2.5 s";
    }
}

TEST(ScorePopup, ASecondShowingIsCutShortByTheFirstOnesFadeOut) {
    HudRound f;
    UI_Score& score = *f.figure().Score;
    const float t0 = f.world.time().time;
    score.Display(1);
    Until(f, t0, 1.0f);
    // Called at 1 s, this showing would by itself hold until 3 s and be gone at 3.5 s, but the
    // first call's fade-out still runs from 2 to 2.5 s.
    score.Display(2);
    Until(f, t0, 1.5f);
    EXPECT_FLOAT_EQ(score.text->alpha(), 1.0f);
    Until(f, t0, 2.55f);
    EXPECT_FLOAT_EQ(score.text->alpha(), 0.0f) << "the first call's fade-out is never cancelled";
    EXPECT_EQ(score.text->text, "+2 Kill");
    Until(f, t0, 3.6f);
    EXPECT_FLOAT_EQ(score.text->alpha(), 0.0f) << "and the second's finds it transparent";
}

// A bot falls off the island; whoever's arrow hit it last shows the pop-up,
// a bot exactly as the player.
TEST(ScorePopup, AFallCreditsTheLastArrowHitterOnly) {
    enum class Shooter { Player, Bot, Nobody };
    for (Shooter who : {Shooter::Player, Shooter::Bot, Shooter::Nobody}) {
        HudRound f;
        Character& victim = f.bot(0);
        Character& otherBot = f.bot(1);
        Character& player = f.figure();
        if (who == Shooter::Player) victim.Hit(&player);
        if (who == Shooter::Bot) {
            // An earlier hit by the player is overridden by the later one.
            victim.Hit(&player);
            victim.Hit(&otherBot);
        }
        victim.transform().SetPosition({0, -60, 0});
        // A third of a second: time for the fall to be credited and the label to pass half alpha,
        // long before its fade-out.
        f.Frames(20);
        EXPECT_EQ(Label(player).text, who == Shooter::Player ? "+1 Kill" : "");
        EXPECT_EQ(Label(otherBot).text, who == Shooter::Bot ? "+1 Kill" : "");
        EXPECT_EQ(Label(player).alpha() > 0.5f, who == Shooter::Player);
        EXPECT_EQ(Label(otherBot).alpha() > 0.5f, who == Shooter::Bot);
    }
}

}  // namespace isle::test
