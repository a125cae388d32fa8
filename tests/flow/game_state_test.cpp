/*
 * Plays rounds through a GameFixture, a fresh game for each case, and reads back the state, the
 * map, the saved values and the recorded events. Tests advance frames, press menu buttons, or call
 * SetState, Win or Lose directly. Frame order matters: the first frame only reaches Home and the
 * second builds the map, so most tests run two frames before Play.
 */
#include <gtest/gtest.h>

#include <limits>

#include "GameFixture.h"
#include "platform/core/Log.h"

namespace isle::test {

TEST(GameStates, TheFirstFrameShowsHomeAndTheNextBuildsItsHiddenMap) {
    GameFixture f;
    EXPECT_EQ(f.game().state(), States::None);
    f.Frames(1);
    EXPECT_EQ(f.game().state(), States::Home);
    EXPECT_TRUE(f.game().menuHome->gameObject().activeSelf());
    EXPECT_FALSE(f.game().menuGame->gameObject().activeSelf());
    EXPECT_EQ(f.game().map(), nullptr) << "the first frame waits on no island it would hide";
    f.Frames(1);
    ASSERT_NE(f.game().map(), nullptr);
    EXPECT_FALSE(f.game().map()->gameObject().activeSelf()) << "the clone hides itself at its first frame";
    // The whole line is compared at index 0, so nothing may be recorded before Home, and its time
    // must be 0.0.
    EXPECT_EQ(f.world.events().Recorded().at(0), R"({"t":0.0,"event":"state","state":"Home"})");
}

// Play can come before the next frame has built the map: on the first frame,
// or in the very frame that went Home. The round then plays on a map built on
// the spot, which stays shown past its own first frame.
TEST(GameStates, PlayBeforeTheMapIsBuiltPlaysOnAShownMap) {
    struct Case {
        const char* when;
        void (*before)(GameFixture&);
    };
    const Case cases[] = {
        {"on the first frame", [](GameFixture& f) { f.Frames(1); }},
        {"in the frame that went Home",
         [](GameFixture& f) {
             f.Frames(2);
             f.PressPlay();
             // No Frames call comes between this and SetState(Playing) in the loop, so Play
             // arrives before the frame in which Home would get its map.
             f.game().SetState(States::Home);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        GameFixture f;
        c.before(f);
        f.game().SetState(States::Playing);
        Map* map = f.game().map();
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->Bots().size(), 7u) << "the bots exist when the state change returns";
        f.Frames(3);
        EXPECT_EQ(f.game().map(), map) << "no second map from the next frame";
        EXPECT_TRUE(map->gameObject().activeSelf());
        EXPECT_EQ(f.game().state(), States::Playing);
    }
}

TEST(GameStates, PlayShowsTheMapAndTheFirstEndOfARoundStands) {
    GameFixture f;
    f.Frames(2);
    f.PressPlay();
    EXPECT_EQ(f.game().state(), States::Playing);
    EXPECT_TRUE(f.game().map()->gameObject().activeSelf());
    EXPECT_FALSE(f.game().menuHome->homeCam->activeSelf());

    // Both ends come with no Frames call between them. If the second one counted, the level would
    // read 2, Tops 1 and there would be two game_end events.
    f.game().Lose();
    f.game().Win();  // too late: the round is lost
    EXPECT_EQ(f.game().state(), States::Lose);
    EXPECT_EQ(f.data().GetLevel(), 1);
    EXPECT_EQ(f.data().GetInt("Tops", 0), 0);
    EXPECT_EQ(f.EventCount(R"("name":"game_end")"), 1u);
}

TEST(GameStates, WritingTheCurrentStateAgainDoesNothing) {
    GameFixture f;
    f.Frames(2);
    int events = 0;
    f.game().onStateChange().Add([&](States) { ++events; });
    f.game().SetState(States::Home);
    EXPECT_EQ(events, 0);
    f.game().SetState(States::Playing);
    f.game().SetState(States::Playing);  // Play pressed twice in a frame
    EXPECT_EQ(events, 1);
    EXPECT_EQ(f.EventCount(R"("name":"game_start")"), 1u);
}

TEST(GameStates, ListenersSeeTheNewStateAndAWinIsSavedBeforeTheWinMenuShows) {
    GameFixture f;
    f.Frames(2);
    f.PressPlay();
    States seen = States::None;
    // The check inside runs during the state change. Without seen, a listener that was not called
    // would let the test pass with nothing checked.
    f.game().onStateChange().Add([&](States s) {
        EXPECT_EQ(f.game().state(), s);
        seen = s;
    });
    f.game().Win();
    EXPECT_EQ(seen, States::Win);
    EXPECT_EQ(f.data().GetLevel(), 2);
    EXPECT_EQ(f.data().GetInt("Tops", 0), 1) << "the win menu counts the win when shown";
    // The line names the level that was played and the one that comes next.
    EXPECT_EQ(f.EventCount(R"("level":1,"map":"Map0","next_level":2,"result":"win","tops":1)"), 1u);
    f.Frames(1);
    EXPECT_EQ(f.world.prefs().GetInt("LEVEL1", 0), 2);
}

TEST(GameStates, BackGoesHomeWithoutReportingAnEndAndRebuildsTheSameMap) {
    GameFixture f;
    f.Frames(2);
    // Kept just as an address to compare with; it is not dereferenced after Back, when the old map
    // may be gone.
    Map* first = f.game().map();
    f.PressPlay();
    f.game().map()->gameObject().transform().SetPosition({0, -100, 0});  // the round changes the map
    f.Press(f.game().menuGame->bBack.get());
    EXPECT_EQ(f.game().state(), States::Home);
    EXPECT_EQ(f.EventCount(R"("name":"game_end")"), 0u);
    EXPECT_TRUE(f.game().menuHome->homeCam->activeSelf());
    ASSERT_NE(f.game().map(), nullptr);
    EXPECT_NE(f.game().map(), first);
    EXPECT_EQ(f.CurrentMapName(), "Map0");
    // Had the old map been kept, y would still read -100.
    EXPECT_FLOAT_EQ(f.game().map()->gameObject().transform().position().y, 0) << "a fresh, untouched copy";
    EXPECT_EQ(f.data().GetLevel(), 1);

    f.PressPlay();  // no end was reported, so this start is not counted again
    EXPECT_EQ(f.EventCount(R"("name":"game_start")"), 1u);
}

TEST(GameStates, AfterAWinTheNextLevelsMapIsBuiltAndAfterALossTheSameOne) {
    GameFixture f;
    f.Frames(2);
    f.PressPlay();
    f.game().Win();
    f.Frames(1);  // a menu wires its buttons on its first shown frame
    f.Press(f.game().menuWin->bNext.get());
    // Up to the last map, level n plays Map(n-1). The win moves level 1 to 2, and the loss below
    // leaves it at 2, so both give Map1.
    EXPECT_EQ(f.CurrentMapName(), "Map1");
    f.PressPlay();
    f.game().Lose();
    f.Frames(1);
    f.Press(f.game().menuLose->bRetry.get());
    EXPECT_EQ(f.CurrentMapName(), "Map1");
}

TEST(MapChoice, LevelsPastTheLastMapPickARandomMapFromTheIgnoreIndexAndKeepItOnRetry) {
    for (int level = 1; level <= 5; ++level) {
        GameFixture f(level);
        // Set before the second frame, which builds the map and so makes the choice. Levels 1 to 5
        // still go in order, Map0 to Map4.
        f.resources().ignoreFirstMapRandom = 2;
        f.Frames(2);
        EXPECT_EQ(f.CurrentMapName(), "Map" + std::to_string(level - 1));
    }
    std::set<std::string> seen;
    for (int run = 0; run < 40; ++run) {
        GameFixture f(7);
        // The seed has to be in place before the frames that build the map, or the draw would not
        // follow it.
        f.world.random().Seed(uint64_t(run));
        f.resources().ignoreFirstMapRandom = 2;
        f.Frames(2);
        std::string first = f.CurrentMapName();
        seen.insert(first);
        f.PressPlay();
        f.game().Lose();
        f.Press(f.game().menuLose->bRetry.get());
        EXPECT_EQ(f.CurrentMapName(), first) << "a loss replays the same random map";
    }
    // Equality works both ways: Map0 and Map1 lie below index 2 and must not come up, and each of
    // the other three must come up at least once.
    EXPECT_EQ(seen, (std::set<std::string>{"Map2", "Map3", "Map4"}));
}

TEST(MapChoice, ASavedLevelBelowOnePlaysTheFirstIslandWithOneWarning) {
    // 0 is the nearest value below the valid range, and for the smallest int even level - 1 would
    // overflow.
    for (int saved : {0, -3, std::numeric_limits<int>::min()}) {
        SCOPED_TRACE(saved);
        ScopedLogCapture capture;
        GameFixture f;
        f.world.prefs().SetInt("LEVEL1", saved);
        f.Frames(2);
        EXPECT_EQ(f.CurrentMapName(), "Map0");
        EXPECT_EQ(f.data().GetLevel(), 1);
        f.PressPlay();
        EXPECT_EQ(capture.Count("saved level " + std::to_string(saved) + " is below 1"), 1u);
        f.game().Win();
        f.Frames(1);
        f.Press(f.game().menuWin->bNext.get());
        EXPECT_EQ(f.CurrentMapName(), "Map1") << "a win goes on from the first island";
        // The win counts from the corrected level 1, not from the saved value: a saved -3 gives 2,
        // not -2.
        EXPECT_EQ(f.data().GetLevel(), 2);
    }
}

// Counters saved at the largest int stay there: a win, a round's start and
// end and a top must not turn them into the smallest.
TEST(SavedCounters, StopAtTheLargestInt) {
    constexpr int kMax = std::numeric_limits<int>::max();
    const char* keys[] = {"LEVEL1", "Tops1", "QV_GAMES_STARTED1", "QV_LEVELS_PLAYED1"};
    GameFixture f(0, "assets");
    for (const char* key : keys) f.world.prefs().SetInt(key, kMax);
    f.Frames(2);
    f.PressPlay();
    f.game().Win();
    f.Frames(1);
    f.Press(f.game().menuWin->bNext.get());
    for (const char* key : keys) EXPECT_EQ(f.world.prefs().GetInt(key), kMax) << key;
    // Adding one here would overflow a signed int, which is undefined in C++, so the next level
    // has to stay at the same number.
    EXPECT_EQ(f.data().NextLevel(), kMax);
}

TEST(MapChoice, TheNumberOfMapsIsWhatShips) {
    GameFixture f;
    // The MapChoice tests above rely on this five, with names Map0 to Map4. The shipped count is
    // free to change, so it is held just to a minimum of one.
    EXPECT_EQ(f.resources().numberMaps, 5);
    GameFixture shipped(0, "assets");
    EXPECT_GE(shipped.resources().numberMaps, 1);
}

}  // namespace isle::test
