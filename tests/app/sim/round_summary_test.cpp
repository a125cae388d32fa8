/*
 * Hand-written event logs, one JSON object per line, are turned into a RoundSummary and its fields
 * compared with counts worked out by hand. The text passes through Lines into SummariseRound, and
 * two tests go on through RoundSummaryJson and parse the result back. The tests share no state
 * beyond the constant setup and the two long logs, so the order they run in does not matter.
 * Changing a line in kLostRound affects both the counting test and the JSON test, since both read
 * it.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "EventLines.h"
#include "app/sim/RoundSummary.h"

namespace isle::sim::test {
namespace {

// The order is round index, seed, level and time limit in seconds. The JSON test reads 3, 12 and 2
// back as round, seed and level; the limit matters only to a log that has no round_end.
const RoundSetup kSetup{3, 12, 2, 180};

// A lost round: a bot named like the player's figure falls first, the pusher
// of one fall had switched strategy since its spawn, another fall's line
// leaves the pusher's strategy out, and the next round's lines follow the
// round_end.
const char* kLostRound = R"(
    {"t":0.0,"event":"state","state":"Home"}
    {"t":1.0,"event":"state","state":"Playing"}
    {"t":1.0,"event":"island","cells":[[0,0],[1,0]],"map":"Map3"}
    {"t":1.0,"event":"spawn","name":"Player","position":[0,0,0],"strategy":"Player"}
    {"t":1.0,"event":"spawn","name":"Theo","position":[1,0,0],"strategy":"Camper"}
    {"t":1.0,"event":"spawn","name":"Ada","position":[2,0,0],"strategy":"Challenger"}
    {"t":1.0,"event":"spawn","name":"Player063","position":[3,0,0],"strategy":"Fighter"}
    {"t":1.0,"event":"spawn","name":"Bo","position":[4,0,0],"strategy":"Farmer"}
    {"t":1.0,"event":"spawn","name":"Kim","position":[5,0,0],"strategy":"Farmer"}
    {"t":3.0,"event":"build","cell":[2,0],"name":"Ada"}
    {"t":3.5,"event":"build","cell":[3,0],"name":"Ada"}
    {"t":4.0,"event":"craft","arrow":"Wood","name":"Theo"}
    {"t":5.0,"event":"shot","arrow":"Wood","name":"Theo"}
    {"t":5.1,"event":"hit","cause":"arrow","from":"Theo","to":"Player063"}
    {"t":6.0,"event":"fall","by":"Theo","by_strategy":"Fighter","cause":"arrow","name":"Player063","remaining":7,"strategy":"Fighter"}
    {"t":7.0,"event":"fall","by":"Ada","cause":"shove","name":"Bo","remaining":6,"strategy":"Farmer"}
    {"t":8.0,"event":"fall","by":null,"by_strategy":null,"cause":"bee","name":"Kim","remaining":5,"strategy":"Farmer"}
    {"t":9.0,"event":"analytics","name":"something_else","level":2}
    not json at all
    {"t":42.5,"event":"fall","by":"Ada","by_strategy":"Challenger","cause":"shove","name":"Player","remaining":4,"strategy":"Player"}
    {"t":42.5,"event":"round_end","duration":41.5,"level":2,"map":"Map3","next_level":2,"result":"lose","tops":0}
    {"t":44.5,"event":"state","state":"Playing"}
    {"t":45.0,"event":"fall","by":"Ada","by_strategy":"Challenger","cause":"shove","name":"Theo","remaining":6,"strategy":"Camper"}
    {"t":45.0,"event":"build","cell":[4,0],"name":"Ada"}
    {"t":50.0,"event":"round_end","duration":5.5,"level":2,"map":"Map3","next_level":2,"result":"win","tops":1}
)";

TEST(RoundSummary, CountsTheFirstRoundAndBlamesPushersByTheirStrategyAtTheTime) {
    // The log also holds an analytics line and one that is not JSON at all. Both have to be passed
    // over without ending the summary, because the player's fall and the round_end come after
    // them.
    const RoundSummary s = SummariseRound(kSetup, Lines(kLostRound));
    // The log has two round_end lines, and the first one decides. Reading on to the second would
    // give "win" and 5.5 s.
    EXPECT_EQ(s.result, "lose");
    EXPECT_DOUBLE_EQ(s.duration, 41.5);
    EXPECT_EQ(s.map, "Map3");
    // These are the falls at 6, 7, 8 and 42.5 s. Theo's at 45 s belongs to the next round and
    // would make five.
    EXPECT_EQ(s.falls, 4);
    // The shoves are Bo's and the player's falls. Theo's later one would raise the count to 3.
    EXPECT_EQ(s.fallsByCause, (std::map<std::string, int>{{"arrow", 1}, {"bee", 1}, {"shove", 2}}));
    // This map counts the victims' strategies, not the pushers': Bo and Kim are the two Farmers,
    // and Player063 counts as a Fighter whatever its name.
    EXPECT_EQ(s.fallsByStrategy, (std::map<std::string, int>{{"Farmer", 2}, {"Fighter", 1}, {"Player", 1}}));
    // Theo spawned a Camper but shot as a Fighter; Ada's strategy comes from
    // her spawn where the fall line leaves it out; the bee blames nobody.
    const std::map<std::pair<std::string, std::string>, int> pushes = {
        {{"Fighter", "Fighter"}, 1}, {{"Challenger", "Farmer"}, 1}, {{"Challenger", "Player"}, 1}};
    // The key is the pusher's strategy, then the victim's. The counts add up to 3 for 4 falls,
    // because a fall whose "by" is null makes no pair.
    EXPECT_EQ(s.pushes, pushes);
    EXPECT_TRUE(s.playerOut);
    EXPECT_EQ(s.playerPushedBy, "Challenger");
    // Ada builds at 3.0 and 3.5 s; her build at 45 s comes after the round_end and is left out.
    EXPECT_EQ(s.built, 2);
    EXPECT_EQ(s.crafted, 1);
    // Only the shot line counts here. The hit that follows it is a separate event and must not
    // make a second shot.
    EXPECT_EQ(s.shot, 1);
}

TEST(RoundSummary, TheIdlePlayerIsKnownByItsStrategyNotItsName) {
    // Only the bot called Player063 falls, and the player's figure is named
    // something else entirely.
    const RoundSummary s = SummariseRound(kSetup, Lines(R"(
        {"t":1.0,"event":"spawn","name":"You","position":[0,0,0],"strategy":"Player"}
        {"t":1.0,"event":"spawn","name":"Player063","position":[3,0,0],"strategy":"Fighter"}
        {"t":6.0,"event":"fall","by":null,"by_strategy":null,"cause":"none","name":"Player063","remaining":1,"strategy":"Fighter"}
        {"t":6.0,"event":"round_end","duration":5.0,"map":"Map0","result":"win"}
    )"));
    // Matching by name, or by a name that begins with "Player", would turn this true: the figure
    // that falls has the strategy Fighter, and the one with the strategy Player stays up.
    EXPECT_FALSE(s.playerOut);
    EXPECT_EQ(s.result, "win");
    // A fall without a known cause is still counted, under the key "none". If that key were
    // missing, at() would throw and fail the test.
    EXPECT_EQ(s.fallsByCause.at("none"), 1);

    const RoundSummary bee = SummariseRound(kSetup, Lines(R"(
        {"t":1.0,"event":"spawn","name":"You","position":[0,0,0],"strategy":"Player"}
        {"t":6.0,"event":"fall","by":null,"by_strategy":null,"cause":"bee","name":"You","remaining":7}
        {"t":6.0,"event":"round_end","duration":5.0,"map":"Map0","result":"lose"}
    )"));
    EXPECT_TRUE(bee.playerOut) << "the fall line's strategy is missing: the spawn line tells";
    // Being out and being pushed are separate facts: a fall with a null "by" sets playerOut and
    // leaves the pusher unset.
    EXPECT_FALSE(bee.playerPushedBy.has_value());
}

TEST(RoundSummary, WithoutARoundEndTheRoundIsATimeoutAsLongAsItsLimit) {
    // The last line is at 9 s and the limit is 15 s. The expected duration is the limit itself,
    // neither 9 nor the 8 s since the start of play.
    const RoundSummary s = SummariseRound(RoundSetup{0, 1, 1, 15}, Lines(R"(
        {"t":1.0,"event":"state","state":"Playing"}
        {"t":1.0,"event":"island","cells":[],"map":"Map7"}
        {"t":1.0,"event":"spawn","name":"Theo","position":[1,0,0],"strategy":"Camper"}
        {"t":9.0,"event":"fall","by":null,"by_strategy":null,"cause":"bear","name":"Theo","remaining":7,"strategy":"Camper"}
    )"));
    EXPECT_EQ(s.result, "timeout");
    EXPECT_DOUBLE_EQ(s.duration, 15);
    // With no round_end to name the map, the island line is the only source for it.
    EXPECT_EQ(s.map, "Map7");
    // What happened before the log broke off still counts, even though the round never reported an
    // end.
    EXPECT_EQ(s.falls, 1);
    EXPECT_FALSE(s.playerOut);
}

// Once-a-second trace: the player's figure never moves (and is no bot);
// Ada never moves either but her stock changes at 5 s; Bo drifts half a
// metre a second; Theo stands from 2 s to 6 s, then falls and leaves the trace.
const char* kTracedRound = R"(
    {"t":1.0,"event":"spawn","name":"Player","position":[0,0,0],"strategy":"Player"}
    {"t":1.0,"event":"spawn","name":"Theo","position":[5,0,5],"strategy":"Camper"}
    {"t":1.0,"event":"spawn","name":"Ada","position":[9,0,9],"strategy":"Challenger"}
    {"t":1.0,"event":"spawn","name":"Bo","position":[0,0,4],"strategy":"Farmer"}
    {"t":2.0,"event":"figures","figures":[{"name":"Player","strategy":"Player","position":[0,0,0],"stock":{},"arrows":0,"gathered":0},{"name":"Theo","strategy":"Camper","position":[5,0,5],"stock":{"Wood":2},"arrows":1,"gathered":3},{"name":"Ada","strategy":"Challenger","position":[9,0,9],"stock":{"Wood":1},"arrows":0,"gathered":1},{"name":"Bo","strategy":"Farmer","position":[0.0,0,4],"stock":{},"arrows":0,"gathered":0}]}
    {"t":3.0,"event":"figures","figures":[{"name":"Player","strategy":"Player","position":[0,0,0],"stock":{},"arrows":0,"gathered":0},{"name":"Theo","strategy":"Camper","position":[5.5,0,5],"stock":{"Wood":2},"arrows":1,"gathered":3},{"name":"Ada","strategy":"Challenger","position":[9,0,9],"stock":{"Wood":1},"arrows":0,"gathered":1},{"name":"Bo","strategy":"Farmer","position":[0.5,0,4],"stock":{},"arrows":0,"gathered":0}]}
    {"t":4.0,"event":"figures","figures":[{"name":"Player","strategy":"Player","position":[0,0,0],"stock":{},"arrows":0,"gathered":0},{"name":"Theo","strategy":"Camper","position":[5,0,5.5],"stock":{"Wood":2},"arrows":1,"gathered":3},{"name":"Ada","strategy":"Challenger","position":[9,0,9],"stock":{"Wood":1},"arrows":0,"gathered":1},{"name":"Bo","strategy":"Farmer","position":[1.0,0,4],"stock":{},"arrows":0,"gathered":0}]}
    {"t":5.0,"event":"figures","figures":[{"name":"Player","strategy":"Player","position":[0,0,0],"stock":{},"arrows":0,"gathered":0},{"name":"Theo","strategy":"Camper","position":[5,0,5],"stock":{"Wood":2},"arrows":1,"gathered":3},{"name":"Ada","strategy":"Challenger","position":[9,0,9],"stock":{"Wood":2},"arrows":0,"gathered":2},{"name":"Bo","strategy":"Farmer","position":[1.5,0,4],"stock":{},"arrows":0,"gathered":1}]}
    {"t":6.0,"event":"figures","figures":[{"name":"Player","strategy":"Player","position":[0,0,0],"stock":{},"arrows":0,"gathered":0},{"name":"Theo","strategy":"Camper","position":[5,0.4,5],"stock":{"Wood":2},"arrows":1,"gathered":3},{"name":"Ada","strategy":"Challenger","position":[9,0,9],"stock":{"Wood":2},"arrows":0,"gathered":2},{"name":"Bo","strategy":"Farmer","position":[2.0,0,4],"stock":{},"arrows":0,"gathered":1}]}
    {"t":6.5,"event":"fall","by":"Ada","by_strategy":"Challenger","cause":"shove","name":"Theo","remaining":3,"strategy":"Camper"}
    {"t":7.0,"event":"figures","figures":[{"name":"Player","strategy":"Player","position":[0,0,0],"stock":{},"arrows":0,"gathered":0},{"name":"Ada","strategy":"Challenger","position":[9,0,9],"stock":{"Wood":2},"arrows":0,"gathered":2},{"name":"Bo","strategy":"Farmer","position":[2.5,0,4],"stock":{},"arrows":0,"gathered":2}]}
    {"t":8.0,"event":"figures","figures":[{"name":"Player","strategy":"Player","position":[0,0,0],"stock":{},"arrows":0,"gathered":0},{"name":"Ada","strategy":"Challenger","position":[9,0,9],"stock":{"Wood":2},"arrows":0,"gathered":5},{"name":"Bo","strategy":"Farmer","position":[3.0,0,4],"stock":{},"arrows":0,"gathered":2}]}
)";

TEST(RoundSummary, TheLongestStillBotIgnoresThePlayerAndStopsWhereItsStockChanges) {
    // Stillness runs from 2 s, the first figures line. The player would win with 6 s if not
    // skipped, and so would Ada if her stock were ignored; the change at 5 s cuts her to 2 s and 3
    // s. Bo gets one metre away after 2 s. Theo strays at most half a metre from where he began,
    // so his 6 - 2 = 4 s is the longest.
    const RoundSummary s = SummariseRound(kSetup, Lines(kTracedRound));
    // An assertion that stops the test, since the lines below dereference the optional.
    ASSERT_TRUE(s.longestStill.has_value());
    EXPECT_EQ(s.longestStill->name, "Theo");
    EXPECT_EQ(s.longestStill->strategy, "Camper");
    EXPECT_DOUBLE_EQ(s.longestStill->seconds, 4.0);
    // Every figure's last count, Theo's from before his fall included.
    EXPECT_EQ(s.gathered, 3 + 5 + 2);
}

TEST(RoundSummary, AnUntracedRoundHasNoStillBot) {
    // Spawn lines carry a position too, but without figures lines there are no samples to measure
    // a stretch from.
    const RoundSummary s = SummariseRound(kSetup, Lines(R"(
        {"t":1.0,"event":"spawn","name":"Theo","position":[1,0,0],"strategy":"Camper"}
    )"));
    EXPECT_FALSE(s.longestStill.has_value());
    // The missing optional has to become a JSON null, not an empty object or a zero length.
    EXPECT_EQ(nlohmann::json::parse(RoundSummaryJson(s))["longest_still"], nullptr);
}

TEST(RoundSummary, TheJsonLineCarriesTheRoundAndItsCounts) {
    // Parsing the line back keeps the test independent of key order and number formatting. Because
    // j is const, operator[] cannot add a missing key, so the names read below must exist in the
    // output.
    const auto j = nlohmann::json::parse(RoundSummaryJson(SummariseRound(kSetup, Lines(kLostRound))));
    EXPECT_EQ(j["round"], 3);
    EXPECT_EQ(j["seed"], 12);
    EXPECT_EQ(j["level"], 2);
    EXPECT_EQ(j["map"], "Map3");
    EXPECT_EQ(j["result"], "lose");
    EXPECT_EQ(j["duration"], 41.5);
    EXPECT_EQ(j["falls"], 4);
    EXPECT_EQ(j["falls_by_cause"]["shove"], 2);
    EXPECT_EQ(j["player_out"], true);
    EXPECT_EQ(j["player_pushed_by"], "Challenger");
    // JSON keys are strings, so each pair is joined as pusher>victim. The nested braces build an
    // object here, because nlohmann reads a list of pairs that start with a string as keys and
    // values.
    EXPECT_EQ(j["pushes"], (nlohmann::json{{"Challenger>Farmer", 1}, {"Challenger>Player", 1}, {"Fighter>Fighter", 1}}));
    EXPECT_EQ(j["built"], 2);
    // kLostRound has no figures lines, so this round has no stretch to report.
    EXPECT_EQ(j["longest_still"], nullptr);
}

}  // namespace
}  // namespace isle::sim::test
