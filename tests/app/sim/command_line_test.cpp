/*
 * Checks how the program's arguments become Options, and which ones are refused. Parse builds an
 * argv from plain strings and hands it to ParseCommandLine; a refusal comes back as an empty
 * optional with a message in error. The tests cover number ranges, lists of allowed names and
 * flags that need or exclude one another, and look in the messages for the flag at fault.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace isle::test {
namespace {

std::optional<Options> Parse(std::vector<std::string> args, std::string& error) {
    // The program's name goes in before the pointers are taken: they point into the strings' own
    // storage, which an insertion could move.
    args.insert(args.begin(), "islefall");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return ParseCommandLine(int(argv.size()), argv.data(), error);
}

// With 8 rounds, 7 is the highest round the report can show, since rounds count from 0; the
// refusals below include round 4 of 4.
TEST(SimulateCommandLine, ReadsTheRunAndItsReport) {
    std::string error;
    const auto o = Parse({"--simulate", "8", "--jobs", "3", "--seconds", "60", "--seed", "5", "--level", "2",
                          "--report", "out.html", "--report-round", "7"},
                         error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->simulate, 8);
    EXPECT_EQ(o->jobs, 3);
    EXPECT_EQ(o->seconds, 60.0);
    EXPECT_EQ(o->seed, 5u);
    EXPECT_EQ(o->level, 2);
    EXPECT_EQ(o->report, "out.html");
    EXPECT_EQ(o->reportRound, 7);
}

TEST(CommandLine, LogTakesTheLoadersAndTheEnginesCategories) {
    std::string error;
    const auto o = Parse({"--log", "loader", "--log", "resources"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->logCategories, (std::vector<std::string>{"loader", "resources"}));
    // One unknown category and one flag with nothing after it; the size printed on failure, 2 or
    // 1, tells which.
    for (std::vector<std::string> bad : {std::vector<std::string>{"--log", "sound"}, {"--log"}}) {
        EXPECT_FALSE(Parse(bad, error)) << bad.size();
        EXPECT_NE(error.find("--log"), std::string::npos) << error;
    }
}

TEST(SimulateCommandLine, RefusesBadValuesInOneSentence) {
    // Besides values out of range, this holds combinations: --data-dir does not go with
    // --simulate, and --jobs and --report are refused without it.
    const std::vector<std::vector<std::string>> bad = {
        {"--simulate", "0"},
        {"--simulate", "-3"},
        {"--simulate", "2.5"},
        {"--simulate", "many"},
        {"--simulate"},
        {"--simulate", "4", "--jobs", "0"},
        {"--simulate", "4", "--jobs", "-1"},
        {"--simulate", "4", "--report-round", "4"},
        {"--simulate", "4", "--report-round", "-1"},
        {"--simulate", "4", "--seconds", "0"},
        {"--simulate", "4", "--data-dir", "/tmp/x"},
        {"--jobs", "2"},
        {"--report", "out.html"},
    };
    for (const auto& args : bad) {
        // A new error for each case, so a message that is not empty must come from this one.
        std::string error, shown;
        for (const std::string& a : args) shown += a + " ";
        EXPECT_FALSE(Parse(args, error)) << shown;
        EXPECT_FALSE(error.empty()) << shown;
        EXPECT_EQ(error.find('\n'), std::string::npos) << shown << ": " << error;
    }
}

TEST(CommandLine, ReadsTheSafeAreaAsTopRightBottomLeftAndRefusesNonsense) {
    std::string error;
    const auto o = Parse({"--safe-area", "94,0,68,12"}, error);
    ASSERT_TRUE(o) << error;
    ASSERT_TRUE(o->safeArea);
    // The text's order is not the order of the fields here: 94 is the top, 0 the right, 68 the
    // bottom and 12 the left.
    EXPECT_EQ(*o->safeArea, (SafeInsets{.left = 12, .right = 0, .top = 94, .bottom = 68}));
    // Too few numbers, too many, a negative one, NaN, text left after a number, and one that is
    // too large.
    for (const char* bad : {"94,0,68", "94,0,68,0,1", "-1,0,0,0", "nan,0,0,0", "94,0,68,0x", "99999,0,0,0"}) {
        EXPECT_FALSE(Parse({"--safe-area", bad}, error)) << bad;
        EXPECT_NE(error.find("--safe-area"), std::string::npos) << bad;
    }
}

TEST(CommandLine, StageNamesAMomentAndOnlyAKnownOne) {
    std::string error;
    const auto aim = Parse({"--stage", "aim"}, error);
    ASSERT_TRUE(aim) << error;
    EXPECT_EQ(aim->stage, StagedMoment::Aim);
    const auto anvil = Parse({"--stage", "anvil"}, error);
    ASSERT_TRUE(anvil) << error;
    EXPECT_EQ(anvil->stage, StagedMoment::Anvil);
    // Without the flag the parse succeeds and the stage stays unset.
    EXPECT_FALSE(Parse({}, error)->stage);
    // Names match by exact case, so "Anvil" is refused where "anvil" is taken; an empty name and a
    // missing one are refused as well.
    for (std::vector<std::string> bad : {std::vector<std::string>{"--stage", "Anvil"}, {"--stage", ""}, {"--stage"}}) {
        EXPECT_FALSE(Parse(bad, error)) << bad.size();
        EXPECT_NE(error.find("--stage"), std::string::npos) << error;
    }
}

TEST(CommandLine, NumbersAreFiniteAndInRange) {
    // 1e400 is too large for a double, and 1e30 is finite but far above the largest 64-bit seed,
    // about 1.8e19.
    const std::vector<std::vector<std::string>> bad = {
        {"--seconds", "nan"},  {"--seconds", "NaN"},  {"--seconds", "inf"},   {"--seconds", "-inf"},
        {"--seconds", "-1"},   {"--seconds", "1e400"}, {"--seconds", "-nan"}, {"--seed", "nan"},
        {"--seed", "1e30"},    {"--seed", "inf"},     {"--level", "nan"},     {"--level", "inf"},
    };
    for (const auto& args : bad) {
        std::string error;
        EXPECT_FALSE(Parse(args, error)) << args[0] << " " << args[1];
        // The message has to name the flag and quote the value as it was typed.
        EXPECT_NE(error.find(args[0] + " needs"), std::string::npos) << error;
        EXPECT_NE(error.find("'" + args[1] + "'"), std::string::npos) << error;
    }
    std::string error;
    // This seed is 2^64 - 2048, the largest double below 2^64, so it comes through exactly even if
    // it is read as a floating-point number.
    const auto o = Parse({"--seconds", "2.5", "--seed", "18446744073709549568"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->seconds, 2.5);
    EXPECT_EQ(o->seed, 18446744073709549568u);
}

// A replay's run is the recording's: nothing that shapes a run goes with it.
TEST(CommandLine, ReplayGoesAloneAndRecordWithAPlayedRun) {
    std::string error;
    // --assets and --headless may go with a replay, while the flags for seed, level, length and
    // saved data are refused below.
    const auto replay = Parse({"--replay", "r.jsonl", "--assets", "assets", "--headless"}, error);
    ASSERT_TRUE(replay) << error;
    EXPECT_EQ(replay->replay, "r.jsonl");
    const auto record = Parse({"--record", "r.jsonl", "--autoplay", "--seed", "4"}, error);
    ASSERT_TRUE(record) << error;
    EXPECT_EQ(record->record, "r.jsonl");
    const std::vector<std::vector<std::string>> bad = {
        {"--replay"},
        {"--record"},
        {"--replay", "r", "--seed", "1"},
        {"--replay", "r", "--autoplay"},
        {"--replay", "r", "--level", "2"},
        {"--replay", "r", "--seconds", "2"},
        {"--replay", "r", "--data-dir", "d"},
        {"--replay", "r", "--record", "s"},
        {"--record", "r", "--simulate", "2"},
        {"--record", "r", "--screenshot", "a.png"},
    };
    // The flag and the number of arguments are printed to tell the cases apart.
    for (const auto& args : bad) EXPECT_FALSE(Parse(args, error)) << args[0] << " " << args.size();
}

}  // namespace
}  // namespace isle::test
