/*
 * Hand-made round summaries are added up by TallyRounds, laid out as sections by SummaryTable and
 * printed by TextTable, and each stage is checked against figures worked out from the same four
 * rounds. FourRounds builds a fresh list on each call, so the tests cannot disturb one another.
 * Section and Row pick single lines out of the table, which leaves the order of sections and rows
 * free to change.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/sim/SimulationTotals.h"
#include "app/sim/SummaryTable.h"
#include "app/sim/TextTable.h"

namespace isle::sim::test {
namespace {

RoundSummary Round(int index, const char* result, double duration) {
    RoundSummary r;
    // The seed is the index plus one, so round 0 has seed 1. The FailedRound{4, 5, ...} used below
    // carries on the same numbering.
    r.setup = RoundSetup{index, uint64_t(index + 1), 1, 15};
    r.result = result;
    r.duration = duration;
    return r;
}

// Four rounds with a 15 s limit: a short win, a loss, and two timeouts.
std::vector<RoundSummary> FourRounds() {
    std::vector<RoundSummary> rounds = {Round(0, kWin, 8), Round(1, kLose, 12.5), Round(2, kTimeout, 15),
                                        Round(3, kTimeout, 15)};
    // Falls and their causes are set separately and nothing here ties them together: keep each
    // round's causes adding up to its falls (2, 1 + 2, 1), or the shares by cause stop making
    // sense.
    rounds[0].falls = 2;
    rounds[0].fallsByCause = {{"shove", 2}};
    rounds[0].pushes = {{{"Fighter", "Camper"}, 2}};  // two pushes, one round
    rounds[1].falls = 3;
    rounds[1].fallsByCause = {{"shove", 1}, {"none", 2}};
    rounds[1].pushes = {{{"Challenger", "Player"}, 1}};
    rounds[1].playerOut = true;
    rounds[1].playerPushedBy = "Challenger";
    rounds[2].falls = 1;
    rounds[2].fallsByCause = {{"arrow", 1}};
    rounds[2].pushes = {{{"Fighter", "Player"}, 1}};
    rounds[2].playerOut = true;
    rounds[2].playerPushedBy = "Fighter";
    rounds[1].longestStill = StillBot{"Theo", "Camper", 25};
    rounds[2].longestStill = StillBot{"Ada", "Farmer", 25};  // a tie: the earlier round stays the record
    rounds[3].longestStill = StillBot{"Bo", "Fighter", 20};  // not over 20 s
    for (RoundSummary& r : rounds) r.built = 10;
    return rounds;
}

// Five rounds are asked for while FourRounds gives four, so the tally is complete only together
// with one failed round.
const SimulationSetup kSetup{5, 1, 1, 15};

TEST(SimulationTotals, AddsUpRoundsAndCountsRoundsNotPushes) {
    const SimulationTotals t = TallyRounds(kSetup, FourRounds(), {FailedRound{4, 5, "killed by signal 9"}});
    EXPECT_EQ(t.rounds, 4);
    EXPECT_EQ(t.failed.size(), 1u);
    EXPECT_FALSE(t.interrupted) << "four summaries and one failure make the five rounds asked for";
    EXPECT_EQ(t.results, (std::map<std::string, int>{{"lose", 1}, {"timeout", 2}, {"win", 1}}));
    // Timeouts did not end "before 20 s", however short the limit.
    EXPECT_EQ(t.endedBefore20, 2);
    // The timeouts are left out here as well, although their 15 s lie far below 180.
    EXPECT_EQ(t.endedWithin180, 2);
    EXPECT_EQ(t.falls, 6);
    EXPECT_EQ(t.fallsByCause, (std::map<std::string, int>{{"arrow", 1}, {"none", 2}, {"shove", 3}}));
    // Pushes are added up: Fighter has 2 in round 0 and 1 in round 2. The next map counts rounds
    // instead, so its Fighter has 2.
    EXPECT_EQ(t.pushesByStrategy, (std::map<std::string, int>{{"Challenger", 1}, {"Fighter", 3}}));
    EXPECT_EQ(t.roundsWithPushBy, (std::map<std::string, int>{{"Challenger", 1}, {"Fighter", 2}}));
    EXPECT_EQ(t.playerOut, 2);
    EXPECT_EQ(t.playerPushedBy, (std::map<std::string, int>{{"Challenger", 1}, {"Fighter", 1}}));
    EXPECT_EQ(t.built, 40);
    ASSERT_TRUE(t.stillest.has_value());
    EXPECT_EQ(t.stillest->round, 1);
    EXPECT_EQ(t.stillest->bot.name, "Theo");
    // Rounds 1 and 2 with 25 s each; the bound is strict, so round 3 with exactly 20 s is not
    // counted.
    EXPECT_EQ(t.stillOver20, 2);

    // Without the failure only four of the five rounds are accounted for.
    EXPECT_TRUE(TallyRounds(kSetup, FourRounds(), {}).interrupted);
}

// Matches the start of the title, so a title may go on after the words given. The reference points
// into the caller's vector, which therefore has to outlive it.
const TableSection& Section(const std::vector<TableSection>& sections, const std::string& titleStart) {
    auto it = std::find_if(sections.begin(), sections.end(),
                           [&](const TableSection& s) { return s.title.rfind(titleStart, 0) == 0; });
    if (it == sections.end()) throw std::runtime_error("no section " + titleStart);
    return *it;
}

// A missing row comes back empty. That shows up as a mismatch where whole rows are compared, but a
// caller that reads [1] needs the row to exist.
std::vector<std::string> Row(const TableSection& s, const std::string& first) {
    for (const auto& row : s.rows)
        if (!row.empty() && row[0] == first) return row;
    return {};
}

TEST(SummaryTable, ShowsEndingsTimingCausesAndThePushMatrix) {
    const auto table = SummaryTable(TallyRounds(kSetup, FourRounds(), {FailedRound{4, 5, "killed by signal 9"}}));

    EXPECT_EQ(Row(Section(table, "How rounds end"), "timeout"), (std::vector<std::string>{"timeout", "2", "50.0"}));
    const TableSection& when = Section(table, "When rounds end");
    // With an even count the median is the mean of the middle two: (12.5 + 15) / 2 = 13.75, shown
    // as 13.8.
    EXPECT_EQ(Row(when, "median")[1], "13.8");  // of 8, 12.5, 15, 15
    EXPECT_EQ(Row(when, "ended before 20 s")[1], "2 of 4");
    // The share is of falls, not of rounds: 2 of 6.
    EXPECT_EQ(Row(Section(table, "Falls by cause"), "none"), (std::vector<std::string>{"none", "2", "33.3"}));

    const TableSection& matrix = Section(table, "Who pushed whom");
    EXPECT_EQ(matrix.header, (std::vector<std::string>{"pusher \\ victim", "Camper", "Player", "total"}));
    EXPECT_EQ(Row(matrix, "Fighter"), (std::vector<std::string>{"Fighter", "2", "1", "3"}));
    // A pair that never occurred shows as 0, so the rows keep the same columns.
    EXPECT_EQ(Row(matrix, "Challenger"), (std::vector<std::string>{"Challenger", "0", "1", "1"}));

    const TableSection& player = Section(table, "The idle player");
    EXPECT_EQ(Row(player, "out")[1], "2 of 4");
    EXPECT_EQ(Row(player, "pushed off by a Challenger")[1], "1 of 4");
    // Both rounds that lost the player name a pusher, which leaves none.
    EXPECT_EQ(Row(player, "out with no one to blame")[1], "0 of 4");

    const std::string overview = TextTable({Section(table, "Simulation")});
    EXPECT_NE(overview.find("killed by signal 9"), std::string::npos) << overview;
}

TEST(SummaryTable, ReadsWithoutAnyRoundToDivideBy) {
    // No finished round means zero rounds and zero falls, so a share worked out without a check
    // would be 0/0 and print as nan.
    const std::string text = TextTable(SummaryTable(TallyRounds(kSetup, {}, {FailedRound{0, 1, "crashed"}})));
    EXPECT_NE(text.find("How rounds end"), std::string::npos);
    // This searches the whole text, so a label containing the letters "nan" or "inf" would fail
    // the test as well.
    EXPECT_EQ(text.find("nan"), std::string::npos) << text;
    EXPECT_EQ(text.find("inf"), std::string::npos) << text;
}

TEST(TextTable, AlignsColumnsByCharactersSoNonLatinNamesKeepTheirPlace) {
    const std::string text =
        TextTable({TableSection{"Still", {"name", "seconds"}, {{"하늘", "7"}, {"Theo", "12"}}, {}}});
    std::vector<std::string> lines;
    // Only text closed by a newline becomes a line, so the last row needs its newline to be
    // counted among the four: title, header and two rows.
    for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    ASSERT_EQ(lines.size(), 4u);
    auto characters = [](const std::string& s) {
        // UTF-8 continuation bytes have the form 10xxxxxx; leaving them out counts characters. The
        // Korean name is 2 characters but 6 bytes, so padding by bytes would shift its row.
        return std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
    };
    EXPECT_EQ(characters(lines[1]), characters(lines[2])) << text;
    EXPECT_EQ(characters(lines[2]), characters(lines[3])) << text;
}

}  // namespace
}  // namespace isle::sim::test
