/*
 * Turns the totals into titled sections of ready-made strings, one function per section, which
 * SummaryTable returns in display order. The sections only read the totals and lean on what
 * TallyRounds guarantees, such as the timeout entry in the results and a per-pusher total for
 * every pair. Small helpers format the numbers and put a dash or an empty cell where there is
 * nothing to divide by.
 */
#include "app/sim/SummaryTable.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "app/sim/Percentile.h"
#include "app/sim/StillStretch.h"
#include "app/sim/Strategies.h"

namespace isle::sim {
namespace {

// Rounds to the given number of decimals, so 62.54 becomes "62.5" and, with none, 180 becomes
// "180".
std::string Fixed(double v, int decimals = 1) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
    return buffer;
}

std::string Mean(double sum, int count) { return count > 0 ? Fixed(sum / count) : "-"; }

std::string Seconds(const std::optional<double>& v) { return v ? Fixed(*v) : "-"; }

std::string OutOf(int part, int whole) { return std::to_string(part) + " of " + std::to_string(whole); }

// A row "label | n of N | p %".
std::vector<std::string> ShareRow(const std::string& label, int part, int whole) {
    // With no rounds the last cell stays empty, because Percent would give "-" and the row would
    // read "- %".
    return {label, OutOf(part, whole), whole > 0 ? Percent(part, whole) + " %" : ""};
}

// Keys of a count table, strategies in their usual order.
template <typename Map>
std::vector<std::string> StrategiesOf(const Map& counts) {
    // Map keys are already unique, so SortStrategies only changes their order here.
    std::vector<std::string> out;
    for (const auto& entry : counts) out.push_back(entry.first);
    SortStrategies(out);
    return out;
}

TableSection Overview(const SimulationTotals& t) {
    TableSection s;
    s.title = "Simulation";
    const SimulationSetup& setup = t.setup;
    // The last seed is inclusive, hence the minus one: 10 rounds from seed 5 end at 14.
    const uint64_t lastSeed = setup.firstSeed + uint64_t(setup.rounds) - 1;
    s.notes.push_back(std::to_string(setup.rounds) + (setup.rounds == 1 ? " round" : " rounds") + " on level " +
                      std::to_string(setup.level) + ", seed " + std::to_string(setup.firstSeed) +
                      (setup.rounds > 1 ? " to " + std::to_string(lastSeed) : "") + ", the player idle, at most " +
                      Fixed(setup.timeLimit, 0) + " s of play each.");
    // Rounds neither summarised nor failed: 10 asked for, 6 summarised and 1 failed leave 3.
    if (t.interrupted)
        s.notes.push_back("Interrupted: " + std::to_string(setup.rounds - t.rounds - int(t.failed.size())) +
                          " rounds never ran.");
    if (!t.failed.empty()) {
        s.notes.push_back(std::to_string(t.failed.size()) + " failed, left out of every figure below:");
        for (const FailedRound& f : t.failed)
            s.notes.push_back("  round " + std::to_string(f.round) + " (seed " + std::to_string(f.seed) +
                              "): " + f.reason);
    }
    return s;
}

TableSection Endings(const SimulationTotals& t) {
    TableSection s{"How rounds end", {"result", "rounds", "%"}, {}, {}};
    // The three known results come first and show even at zero; a result with another name gets a
    // row after them instead of being dropped.
    std::vector<std::string> order = {kWin, kLose, kTimeout};
    for (const auto& [result, n] : t.results)
        if (result != kWin && result != kLose && result != kTimeout) order.push_back(result);
    for (const std::string& result : order) {
        const int n = t.results.count(result) ? t.results.at(result) : 0;
        s.rows.push_back({result, std::to_string(n), Percent(n, t.rounds)});
    }
    return s;
}

TableSection Timing(const SimulationTotals& t) {
    TableSection s;
    s.title = "When rounds end (seconds of play)";
    // The percentiles run over all summarised rounds, timeouts included, and the shares below are
    // also out of all of them.
    s.rows = {{"median", Seconds(Percentile(t.durations, 0.5))},
              {"10th percentile", Seconds(Percentile(t.durations, 0.1))},
              {"90th percentile", Seconds(Percentile(t.durations, 0.9))},
              ShareRow("ended before " + Fixed(kShortRound, 0) + " s", t.endedBefore20, t.rounds),
              ShareRow("ended within " + Fixed(kLongRound, 0) + " s", t.endedWithin180, t.rounds)};
    // at() is fine here because TallyRounds creates the timeout entry even when no round timed
    // out.
    if (t.results.at(kTimeout) > 0)
        s.notes.push_back("A timeout counts as its limit (" + Fixed(t.setup.timeLimit, 0) +
                          " s) in the percentiles: the round lasted at least that long.");
    return s;
}

TableSection Causes(const SimulationTotals& t) {
    TableSection s{"Falls by cause", {"cause", "falls", "%"}, {}, {}};
    // These causes keep their places and appear even at zero. Others follow in the map's
    // alphabetical order.
    std::vector<std::string> order = {"shove", "arrow", "bee", "bear", "none"};
    for (const auto& [cause, n] : t.fallsByCause)
        if (std::find(order.begin(), order.end(), cause) == order.end()) order.push_back(cause);
    for (const std::string& cause : order) {
        const int n = t.fallsByCause.count(cause) ? t.fallsByCause.at(cause) : 0;
        s.rows.push_back({cause, std::to_string(n), Percent(n, t.falls)});
    }
    const int none = t.fallsByCause.count("none") ? t.fallsByCause.at("none") : 0;
    // 30 falls in 12 rounds, 3 of them without a cause, read as 2.5 falls per round and 10.0 %.
    s.notes.push_back(Mean(t.falls, t.rounds) + " falls per round on average; " + Percent(none, t.falls) +
                      " % of all falls have no cause (none).");
    return s;
}

TableSection WhoPushedWhom(const SimulationTotals& t) {
    TableSection s;
    s.title = "Who pushed whom (falls with someone to blame, by strategy)";
    std::vector<std::string> pushers, victims;
    // A strategy is collected once per pair it occurs in. SortStrategies removes the repeats,
    // without which the matrix would have duplicate rows and columns.
    for (const auto& [who, n] : t.pushes) {
        pushers.push_back(who.first);
        victims.push_back(who.second);
    }
    SortStrategies(pushers);
    SortStrategies(victims);
    s.header = {"pusher \\ victim"};
    s.header.insert(s.header.end(), victims.begin(), victims.end());
    s.header.push_back("total");
    for (const std::string& pusher : pushers) {
        std::vector<std::string> row = {pusher};
        for (const std::string& victim : victims) {
            // The map holds only pairs that occurred, so a missing one is shown as 0.
            auto it = t.pushes.find({pusher, victim});
            row.push_back(std::to_string(it != t.pushes.end() ? it->second : 0));
        }
        // Present for every pusher in the matrix, since TallyRounds adds to it alongside each
        // pair; it equals the sum of the row.
        row.push_back(std::to_string(t.pushesByStrategy.at(pusher)));
        s.rows.push_back(std::move(row));
    }
    if (pushers.empty()) s.notes.push_back("Nobody was pushed off by anyone.");
    return s;
}

// The percentages may add up to more than 100, because several strategies can push someone off in
// the same round.
TableSection RoundsWithPushes(const SimulationTotals& t) {
    TableSection s{"Rounds in which a strategy pushed someone off", {"strategy", "rounds", "%"}, {}, {}};
    for (const std::string& strategy : StrategiesOf(t.roundsWithPushBy)) {
        const int n = t.roundsWithPushBy.at(strategy);
        s.rows.push_back({strategy, std::to_string(n), Percent(n, t.rounds)});
    }
    if (s.rows.empty()) s.notes.push_back("None did.");
    return s;
}

TableSection IdlePlayer(const SimulationTotals& t) {
    TableSection s;
    s.title = "The idle player";
    s.rows.push_back(ShareRow("out", t.playerOut, t.rounds));
    std::set<std::string> pushers;
    for (const auto& entry : t.playerPushedBy) pushers.insert(entry.first);
    // The set absorbs this when Challenger is already among the pushers, so the row is never
    // doubled.
    pushers.insert("Challenger");  // asked after every time, even at zero
    std::vector<std::string> order(pushers.begin(), pushers.end());
    SortStrategies(order);
    int pushed = 0;
    for (const std::string& strategy : order) {
        const int n = t.playerPushedBy.count(strategy) ? t.playerPushedBy.at(strategy) : 0;
        pushed += n;
        s.rows.push_back(ShareRow("pushed off by a " + strategy, n, t.rounds));
    }
    // What remains after the rows above: out in 5 rounds, pushed off by a Challenger in 3 and by a
    // Fighter in 1, leaves 1. This counts on a round that names a pusher of the player also having
    // the player out.
    s.rows.push_back(ShareRow("out with no one to blame", t.playerOut - pushed, t.rounds));
    return s;
}

TableSection Making(const SimulationTotals& t) {
    TableSection s{"Per round (mean)", {}, {}, {}};
    // The divisor is the number of summarised rounds, so failed rounds do not pull the means down:
    // 7 blocks in 2 rounds give 3.5.
    s.rows = {{"blocks built", Mean(double(t.built), t.rounds)},
              {"arrows crafted", Mean(double(t.crafted), t.rounds)},
              {"arrows shot", Mean(double(t.shot), t.rounds)},
              {"resources gathered", Mean(double(t.gathered), t.rounds)}};
    return s;
}

TableSection StandingStill(const SimulationTotals& t) {
    TableSection s;
    s.title = "Longest time a bot stood still (within " + Fixed(kStillRadius, 0) + " m, stock and arrows unchanged)";
    // Empty exactly when longestStill is, as TallyRounds fills both from the same rounds.
    if (t.stillest) {
        const StillRecord& r = *t.stillest;
        s.rows.push_back({"longest", Fixed(r.bot.seconds) + " s"});
        s.notes.push_back("The longest: " + r.bot.name + " (" + r.bot.strategy + ") in round " +
                          std::to_string(r.round) + ".");
    } else {
        s.rows.push_back({"longest", "-"});
        s.notes.push_back("No round had trace lines to measure it.");
    }
    // The median covers only rounds with a measured stretch, whereas the share below it is out of
    // all summarised rounds.
    const auto median = Percentile(t.longestStill, 0.5);
    s.rows.push_back({"median over rounds", median ? Fixed(*median) + " s" : "-"});
    s.rows.push_back(ShareRow("rounds over " + Fixed(kStillTooLong, 0) + " s", t.stillOver20, t.rounds));
    return s;
}

}  // namespace

// The counts arrive as doubles, so 5 of 8 gives 62.5 and not an integer division's 0.
std::string Percent(double part, double whole) { return whole > 0 ? Fixed(100.0 * part / whole) : "-"; }

// The order here is the order in which TextTable prints the sections.
std::vector<TableSection> SummaryTable(const SimulationTotals& t) {
    return {Overview(t),         Endings(t),          Timing(t),     Causes(t),       WhoPushedWhom(t),
            RoundsWithPushes(t), IdlePlayer(t),       Making(t),     StandingStill(t)};
}

}  // namespace isle::sim
