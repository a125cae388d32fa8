#include <gtest/gtest.h>

#include "../flow/GameFixture.h"
#include "bots/Bot.h"
#include "characters/Character.h"
#include "characters/Player.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiText.h"
#include "ui/TopsCounter.h"

namespace isle::test {

// A round on the shipped islands, a moment after Play: the seven bots and the
// player have joined the map's list of characters.
struct ShippedRound : GameFixture {
    ShippedRound() : GameFixture(0, "assets") {
        world.random().Seed(11);
        Frames(2);
        PressPlay();
        Frames(40);
    }
    UiText& feed() { return *game().menuGame->tInfo; }
    // Drops a bot into the sea and lets its fall run its course.
    std::string Drop(size_t index) {
        Bot& bot = *game().map()->Bots().at(index);
        std::string name = bot._Character()->pseudo;
        bot._Character()->transform().SetPosition({0, -60, 0});
        Frames(2);
        return name;
    }
};

TEST(Feed, EachFallReplacesTheLineWithTheNameInBoldAndWhoIsLeftOutOfEight) {
    ShippedRound f;
    EXPECT_FALSE(f.feed().gameObject().activeSelf()) << "nothing to announce yet";
    ASSERT_EQ(f.game().map()->Characters().size(), 8u);

    std::string first = f.Drop(0);
    EXPECT_TRUE(f.feed().gameObject().activeSelf());
    EXPECT_EQ(f.feed().text, "<b>" + first + "</b> fell down!\n7/8");
    std::string second = f.Drop(0);
    EXPECT_EQ(f.feed().text, "<b>" + second + "</b> fell down!\n6/8");
    // Names come from the opponents' list, never the player's own label.
    EXPECT_NE(first, "Player");
    EXPECT_NE(second, "Player");
    EXPECT_EQ(f.EventCount(R"("event":"fall")"), 2u);

    // A new round starts with the feed hidden again.
    f.Press(f.game().menuGame->bBack.get());
    f.PressPlay();
    EXPECT_FALSE(f.feed().gameObject().activeSelf());
}

TEST(Feed, EveryAnnouncementReplaysTheLinesEntrance) {
    ShippedRound f;
    RectTransform& rect = *f.feed().GetComponent<RectTransform>();
    f.Drop(0);
    EXPECT_LT(rect.scale.x, 0.9f) << "it starts small";
    f.Frames(30);
    EXPECT_FLOAT_EQ(rect.scale.x, 1.0f) << "and settles at full size";
    f.Drop(0);
    EXPECT_LT(rect.scale.x, 0.9f) << "the next fall starts it over";
}

TEST(TopsCount, AWinCountsOneTopALossOrBackNone) {
    GameFixture f;
    f.Frames(2);
    UiText& count = *f.game().menuHome->GetComponentInChildren<TopsCounter>()->tCount;
    EXPECT_EQ(count.text, "0 TOP 1") << "a fresh install";

    struct Step {
        const char* how;
        int tops;
    };
    for (Step step : {Step{"win", 1}, Step{"lose", 1}, Step{"back", 1}, Step{"win", 2}}) {
        f.PressPlay();
        std::string how = step.how;
        if (how == "win") f.game().Win();
        if (how == "lose") f.game().Lose();
        f.Frames(1);  // the end menu wires its button on its first frame
        Button* leave = how == "win"    ? f.game().menuWin->bNext.get()
                        : how == "lose" ? f.game().menuLose->bRetry.get()
                                        : f.game().menuGame->bBack.get();
        f.Press(leave);
        EXPECT_EQ(f.data().GetInt(TOPS_KEY, 0), step.tops) << how;
        EXPECT_EQ(count.text, std::to_string(step.tops) + " TOP 1") << how << ": the counter reads it when home shows";
    }
}

}  // namespace isle::test
