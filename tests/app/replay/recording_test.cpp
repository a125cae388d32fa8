/*
 * Checks that a run written to a recording file can be read back and replayed to the same event
 * lines. RecordRun plays a scripted game into a file and returns the world's own lines; the replay
 * test reads that file, runs it again and compares, then alters one part at a time to prove that
 * the comparison can fail. The other two tests work on the file format: one drives a Recorder by
 * hand and checks the values read back, the other gives ReadRecording damaged texts and checks the
 * message for each.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../../characters/WindowFingers.h"
#include "../../platform/prefs/TempDir.h"
#include "app/GameSetup.h"
#include "app/RecordedInput.h"
#include "app/Recording.h"
#include "app/Replay.h"
#include "app/Version.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/PointerEvents.h"
#include "platform/prefs/PreferenceStore.h"

namespace isle::test {
namespace {

namespace fs = std::filesystem;
using testutil::ReadFile;
using testutil::TempDir;
using testutil::WriteFile;
using T = RawInputEvent::Type;

// Answers every stop request with false, so a replay handed this is not asked to end early.
const StopRequested kNever = [] { return false; };
using Script = std::function<void(int frame, WindowFingers& fingers)>;

// A run made the way the program makes one with --record: the saved data
// from `dataDir`, the recorder's header before the scene, the platform's
// touch source behind the recording one, and `script` as the person at the
// screen before each frame. Frames vary in length as a window's do. Returns
// the run's own event lines.
std::vector<std::string> RecordRun(const fs::path& file, const fs::path& dataDir, const Options& options, int frames,
                                   const Script& script) {
    std::string error;
    std::unique_ptr<Recorder> recorder = Recorder::Open(file, error);
    // The expectation records the failure and a plain return leaves: ASSERT_TRUE expands to a
    // return without a value, which does not compile in a function that returns a vector.
    EXPECT_TRUE(recorder) << error;
    if (!recorder) return {};
    World world;
    SetUpWorld(world, options, dataDir);
    // The world's own list and the recorder's sink are both in place before BuildGame, so lines
    // given out while the scene is built reach both. The replay test compares a replay with each
    // of the two.
    world.events().SetRecording(true);
    recorder->Start(world, options);
    world.events().SetSink([&](const std::string& line) { recorder->Output(line); });
    BuildGame(world, options);
    // fingers has to be made before the move below, which leaves owned null. The object itself
    // keeps its address under the new owner, so the script goes on driving the source that the
    // recorder listens to.
    auto owned = std::make_unique<PointerEvents>();
    WindowFingers fingers{*owned, {}};
    Input::Of(world).EmplaceSource<RecordingSource>(std::move(owned), *recorder);
    for (int f = 0; f < frames && !world.quitRequested(); ++f) {
        script(f, fingers);
        // Repeats every seven frames: about 16.7 ms at frame 0, 24.5 ms at frame 6, 16.7 ms again
        // at frame 7. Neighbouring frames never have the same length, which the count of 600 steps
        // in the replay test relies on.
        const float dt = 1.0f / 60.0f + float(f % 7) * 0.0013f;
        // Opens the frame in the recorder first, so that the input read and the lines given out
        // during world.Frame are filed under this frame.
        recorder->BeginFrame(world, dt);
        world.Frame(dt);
    }
    // Quit comes before Finish so that a line it gives out still reaches the open recorder. The
    // true is what the reader returns as quit.
    world.Quit();
    EXPECT_TRUE(recorder->Finish(true));
    return world.events().Recorded();
}

// Thumbs on both sticks of a phone-sized screen once the round is on: a walk
// in a circle on the left, an aim and release on the right, a key held, a
// move to no number, and a lost focus in the middle of a drag.
void Thumbs(int f, WindowFingers& fingers) {
    // The points where the thumbs go down; the moves below are offsets from them.
    const glm::vec2 left(300, 600), right(950, 600);
    if (f == 90) fingers.Press(0, left);
    // A circle of radius 150 around the press point. One turn takes about 126 frames (2π / 0.05),
    // so the 209 moves go round a little more than one and a half times.
    if (f > 90 && f < 300)
        fingers.Move(0, left + 150.0f * glm::vec2(std::cos(f * 0.05f), std::sin(f * 0.05f)));
    // Sent after the circle's own move in the same frame, so the not-a-number position is the last
    // one of frame 150; frame 151 moves the finger back to the circle.
    if (f == 150) fingers.Move(0, {std::nanf(""), 10});
    if (f == 300) fingers.Release(0);
    if (f == 120) fingers.KeyDown(Key::W);
    if (f == 200) fingers.KeyUp(Key::W);
    if (f == 320) fingers.Press(1, right);
    // Eight units further each frame towards smaller y: 8 at frame 321, 312 at frame 359, then the
    // release at 360.
    if (f > 320 && f < 360) fingers.Move(1, right + glm::vec2(0, -float(f - 320) * 8));
    if (f == 360) fingers.Release(1);
    if (f == 380) fingers.Press(2, left);
    if (f == 390) fingers.Move(2, left + glm::vec2(100, 0));
    // Finger 2 is still down here. Its move at 405 and release at 410 come after the loss with no
    // new press between, and the replay has to treat them as the first run did.
    if (f == 400) fingers.LoseFocus();
    if (f == 405) fingers.Move(2, left);  // a lost finger: dropped
    if (f == 410) fingers.Release(2);
}

TEST(Replay, AScriptedTouchRoundPlaysBackToTheSameLines) {
    TempDir dir;
    Options options;
    options.assetDir = "assets";
    options.autoplay = true;
    options.trace = true;  // the player's figure shows where the thumbs took it
    options.seed = 12;
    options.level = 2;
    const auto recorded = RecordRun(dir / "run.jsonl", dir / "data", options, 600, Thumbs);
    // Guards against a run that did next to nothing, for which equal lines would prove little.
    ASSERT_GT(recorded.size(), 20u);

    std::string error;
    auto recording = ReadRecording(dir / "run.jsonl", error);
    ASSERT_TRUE(recording) << error;
    EXPECT_EQ(recording->frames, 600);
    EXPECT_TRUE(recording->quit);
    EXPECT_GT(recording->input.size(), 100u);
    EXPECT_EQ(recording->steps.size(), 600u);  // each frame's length differs from the one before
    // The replay is held against two things: the lines the live run kept in memory, and the lines
    // stored in the file. An empty answer from CompareWithRecording means that it found no
    // difference.
    const auto replayed = ReplayRecording(*recording, "assets", {}, kNever);
    EXPECT_EQ(replayed, recorded);
    EXPECT_EQ(CompareWithRecording(*recording, replayed), "");

    // The input, the saved level and the seed each shape the run: a replay
    // without one of them is caught differing.
    Recording noInput = *recording;
    // Each altered copy differs from the recording in one field and is compared with the untouched
    // one, so a difference can only come from that field.
    noInput.input.clear();
    EXPECT_NE(CompareWithRecording(*recording, ReplayRecording(noInput, "assets", {}, kNever)), "");
    Recording noProgress = *recording;
    noProgress.prefs.clear();
    EXPECT_NE(CompareWithRecording(*recording, ReplayRecording(noProgress, "assets", {}, kNever)), "");
    Recording otherSeed = *recording;
    otherSeed.seed = 13;
    EXPECT_NE(CompareWithRecording(*recording, ReplayRecording(otherSeed, "assets", {}, kNever)), "");
}

// Compares the bytes because == will not do here: NaN is unequal to itself, and 0 equals -0.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Drives the recorder without a game through three frames, 0 to 2, with values that are easily
// lost in text.
TEST(Recording, KeepsEveryEventStepAndScreenBitForBit) {
    TempDir dir;
    std::string error;
    auto recorder = Recorder::Open(dir / "r.jsonl", error);
    ASSERT_TRUE(recorder) << error;
    World world;
    world.prefs().SetInt("LEVEL1", 4);
    world.prefs().SetFloat("volume", 0.1f);
    world.prefs().SetString("name", "Ünder \"quotes\"");
    Options options;
    // The largest 64-bit value. A double cannot hold it and would round it up to 2^64, so the seed
    // must not pass through one.
    options.seed = 18446744073709551615ull;
    recorder->Start(world, options);
    // Covers a tiny and a huge number, NaN, an infinity, a negative pointer id, a key given by
    // number and events made without a position.
    const std::vector<RawInputEvent> events = {
        RawInputEvent::Pointer(T::PointerDown, 3, {0.1f, 1e-30f}),
        RawInputEvent::Pointer(T::PointerMove, 3, {std::nanf(""), -INFINITY}),
        RawInputEvent::PointerHere(T::PointerUp, 3),
        RawInputEvent::Pointer(T::PointerCancel, -7, {1e30f, 2}),
        RawInputEvent::KeyEvent(T::KeyDown, Key(300)),
        RawInputEvent::KeyEvent(T::KeyUp, Key::W),
        RawInputEvent::FocusLost(),
    };
    // A third of 0.1 has no short decimal form, so a step written with too few digits would come
    // back with other bits.
    recorder->BeginFrame(world, 0.1f / 3.0f);
    for (const auto& e : events) recorder->Input(e);
    recorder->Output("{\"t\":0.0,\"event\":\"a\\\"b\"}");
    // Changed between two BeginFrame calls, so the new screen is filed under frame 1.
    world.screen() = {720, 1280};
    world.safeInsets() = {.left = 1.5f, .top = 94};
    recorder->BeginFrame(world, 0.1f / 3.0f);
    recorder->BeginFrame(world, 0.0f);
    ASSERT_TRUE(recorder->Finish(false));

    auto r = ReadRecording(dir / "r.jsonl", error);
    ASSERT_TRUE(r) << error;
    EXPECT_EQ(r->version, kProgramVersion);
    EXPECT_EQ(r->seed, options.seed);
    EXPECT_EQ(r->prefs, world.prefs().values());
    EXPECT_EQ(r->frames, 3);
    EXPECT_FALSE(r->quit);
    // Three frames give two steps, because a step is written only when the length changes: frame 0
    // sets it, frame 1 repeats it, frame 2 sets it to zero.
    ASSERT_EQ(r->steps.size(), 2u);
    EXPECT_TRUE(SameBits(r->steps[0], 0.1f / 3.0f));
    EXPECT_EQ(r->steps.count(2), 1u);
    ASSERT_EQ(r->screens.size(), 1u);
    // The 1 is a frame number, not a position in a list. The starting screen is not among these
    // entries.
    EXPECT_EQ(r->screens[1].size.width, 720);
    EXPECT_EQ(r->screens[1].safeArea, (SafeInsets{.left = 1.5f, .top = 94}));
    ASSERT_EQ(r->input[0].size(), events.size());
    for (size_t i = 0; i < events.size(); ++i) {
        const RawInputEvent &a = events[i], &b = r->input[0][i];
        EXPECT_EQ(a.type, b.type) << i;
        EXPECT_EQ(a.pointer, b.pointer) << i;
        EXPECT_EQ(a.key, b.key) << i;
        EXPECT_EQ(a.hasPosition, b.hasPosition) << i;
        // Also compared for events without a position, whose coordinates must come back as they
        // were when the event was made.
        EXPECT_TRUE(SameBits(a.position.x, b.position.x) && SameBits(a.position.y, b.position.y)) << i;
    }
    ASSERT_EQ(r->lines.size(), 1u);
    EXPECT_EQ(r->lines[0].text, "{\"t\":0.0,\"event\":\"a\\\"b\"}");
}

TEST(Recording, RefusesAnotherVersionAndDamagedFiles) {
    // Takes the program's own version, so the good text stays valid when that version changes.
    const std::string header = std::string("{\"autoplay\":false,\"format\":\"islefall-recording\",") +
                               "\"format_version\":1," +
                               "\"level\":null,\"prefs\":{\"format\":\"islefall-prefs\",\"values\":{},\"version\":1}," +
                               "\"safe_area\":[0,0,0,0],\"screen\":[1248,2688],\"seconds\":null,\"seed\":null," +
                               "\"trace\":false,\"version\":\"" + kProgramVersion + "\"}\n";
    const std::string body = "{\"dt\":0.0166,\"f\":0}\n{\"f\":1,\"id\":1,\"in\":\"down\",\"p\":[1,2]}\n"
                             "{\"f\":1,\"out\":\"x\"}\n{\"end\":2,\"lines\":1,\"quit\":false}\n";
    // Changes the first match only. If the text to replace is not there, find gives npos and
    // std::string::replace throws, so a pattern that no longer fits the good text fails the test
    // instead of leaving the text undamaged.
    auto replace = [](std::string s, const std::string& from, const std::string& to) {
        return s.replace(s.find(from), from.size(), to);
    };
    const std::string good = header + body;
    struct Case {
        const char* name;
        std::string text;
        const char* error;  // a part of the one sentence
    };
    // The line numbers in the messages follow the good text: 1 is the header, 2 the step, 3 the
    // press, 4 the event line, 5 the end. Its "end":2 counts frames 0 and 1, so changing it to 1
    // puts the press in frame 1 past the end.
    const Case cases[] = {
        {"another version", replace(good, kProgramVersion, "0.0.9"),
         "was made by islefall 0.0.9; this is islefall"},
        {"empty", "", "is empty"},
        {"not a recording", "{\"format\":\"islefall-prefs\"}\n" + body, "line 1: it is not an islefall recording"},
        {"another format version", replace(good, "\"format_version\":1", "\"format_version\":2"), "format version"},
        {"cut short", header + "{\"dt\":0.0166,\"f\":0}\n{\"f\":1,\"id\":1,\"in\":\"do",
         "line 3: it is not JSON"},
        {"no last line", header + "{\"dt\":0.0166,\"f\":0}\n", "ends before its last line"},
        {"garbage inside", replace(good, "{\"f\":1,\"out\"", "\x01\xff{\"f\":1,\"out\""), "line 4: it is not JSON"},
        {"a header field missing", replace(good, "\"autoplay\":false,", ""), "\"autoplay\" is missing"},
        {"bad saved data", replace(good, "\"values\":{}", "\"values\":{\"L\":{\"int\":1.5}}"),
         "saved data in it has a bad entry"},
        {"frames out of order", replace(good, "{\"f\":1,\"out\"", "{\"f\":0,\"out\""), "comes before"},
        {"a frame past the end", replace(good, "\"end\":2", "\"end\":1"), "past the last one"},
        {"lines miscounted", replace(good, "\"lines\":1", "\"lines\":2"), "counts 2 event lines"},
        {"an unknown event", replace(good, "\"down\"", "\"wave\""), "unknown input event \"wave\""},
        {"a down without a place", replace(good, ",\"p\":[1,2]", ""), "without a position"},
        {"a position that is text", replace(good, "[1,2]", "[1,\"two\"]"), "not a number"},
        {"a negative step", replace(good, "0.0166", "-1"), "not a duration"},
        {"a wrong kind", replace(good, "\"lines\":1", "\"lines\":\"1\""), "not a whole number"},
        {"more after the end", good + "{\"f\":1,\"out\":\"y\"}\n", "more after the last line"},
        {"no first step", replace(good, "{\"dt\":0.0166,\"f\":0}\n", ""), "no step for its first frame"},
    };
    TempDir dir;
    std::string error;
    WriteFile(dir / "good.jsonl", good);
    // The undamaged text must be readable first; otherwise the cases below could all fail for one
    // unrelated reason.
    ASSERT_TRUE(ReadRecording(dir / "good.jsonl", error)) << error;
    for (const Case& c : cases) {
        WriteFile(dir / "bad.jsonl", c.text);
        // Emptied so that the message of the case before cannot satisfy the search below.
        error.clear();
        EXPECT_FALSE(ReadRecording(dir / "bad.jsonl", error)) << c.name;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.name;
    }
    EXPECT_FALSE(ReadRecording(dir / "missing.jsonl", error));
    EXPECT_NE(error.find("cannot open"), std::string::npos);
}

}  // namespace
}  // namespace isle::test
