/*
 * Plays a batch of seeded rounds through a pool of child processes and turns their lines into
 * JSON, a table of totals and an optional HTML report. RunSimulation fills in the hooks and hands
 * control to RunInChildren; the finished hook sums up each outcome, parks it, and prints it once
 * its turn in round order has come. The totals are tallied only after the pool returns. Results go
 * to stdout, while progress and messages go to stderr, so stdout can be piped.
 */
#include "app/sim/Simulation.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <thread>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/sim/ChildPool.h"
#include "app/sim/HtmlReport.h"
#include "app/sim/Progress.h"
#include "app/sim/RoundProcess.h"
#include "app/sim/RoundSummary.h"
#include "app/sim/SimulationTotals.h"
#include "app/sim/SummaryTable.h"
#include "app/sim/TempFolder.h"
#include "app/sim/TextTable.h"

namespace isle::sim {
namespace {

// The handler does nothing but set this flag, since little else is allowed inside one. The
// stopRequested hook reads it, and so does the choice of exit status at the end.
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

void Out(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

void Err(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

// A round's result as it comes in: a summary, or why there is none.
struct Finished {
    // The finished hook sets exactly one of the two; the printing loop relies on that and
    // dereferences failure whenever summary is empty.
    std::optional<RoundSummary> summary;
    std::optional<FailedRound> failure;
};

// The level is passed in because FailedRound does not carry one.
std::string FailedRoundJson(const FailedRound& f, int level) {
    nlohmann::ordered_json j;
    j["round"] = f.round;
    j["seed"] = f.seed;
    j["level"] = level;
    j["result"] = "failed";
    j["error"] = f.reason;
    // Indent -1 keeps the object on one line. Invalid UTF-8 in the reason is replaced, where the
    // default handler would throw.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

int RunSimulation(const Options& options) {
    SimulationSetup setup;
    setup.rounds = options.simulate.value_or(1);
    setup.level = options.level.value_or(1);
    setup.firstSeed = options.seed.value_or(1);
    setup.timeLimit = options.seconds.value_or(kDefaultTimeLimit);
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of one.
    const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
    // Never more jobs than rounds: 3 rounds on 8 cores run as 3 jobs.
    const int jobs = std::min(options.jobs.value_or(cores), setup.rounds);
    const int mapRound = options.reportRound.value_or(0);

    // Opened first, so that a folder that is not there fails before the rounds
    // are played rather than after.
    std::ofstream report;
    if (!options.report.empty()) {
        report.open(options.report, std::ios::binary | std::ios::trunc);
        if (!report) {
            Err("islefall: cannot write the report to " + options.report.string() + "\n");
            return 2;
        }
    }

    const std::optional<TempFolder> folder = TempFolder::MakeUnique("islefall-simulate-");
    if (!folder) {
        Err("islefall: cannot make a temporary folder for the rounds' saved data\n");
        return 2;
    }

    // The seed depends only on the round's number: with first seed 10, round 3 gets 13 whatever
    // order the rounds finish in. Playing and summarising both use this, so they agree on the
    // setup.
    auto setupOf = [&](int round) {
        return RoundSetup{round, setup.firstSeed + uint64_t(round), setup.level, setup.timeLimit};
    };

    // From here an interrupt no longer ends the process at once, so the totals can still be
    // printed and the folder's destructor still runs.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    Progress progress(setup.rounds, isatty(STDERR_FILENO) == 1, Err);
    std::map<int, Finished> waiting;  // finished, not yet printed (an earlier round still runs)
    int nextToPrint = 0;
    std::vector<RoundSummary> summaries;
    std::vector<FailedRound> failures;
    std::optional<MapOfRound> map;

    ChildPoolHooks hooks;
    hooks.stopRequested = [] { return g_stop != 0; };
    hooks.progress = [&](int done, int running) { progress.Update(done, running); };
    hooks.finished = [&](ChildOutcome&& outcome) {
        const RoundSetup round = setupOf(outcome.index);
        Finished f;
        // A normal exit is not enough: the code must also be kRoundPlayed, or the lines are not
        // summarised.
        if (outcome.exited && outcome.exitCode == kRoundPlayed) {
            f.summary = SummariseRound(round, outcome.lines);
            if (round.round == mapRound) map = MapOfRound{round.round, round.seed, TraceRoundMap(outcome.lines)};
        } else {
            const std::string why = outcome.exited ? DescribeRoundExit(outcome.exitCode) : DescribeEnd(outcome);
            f.failure = FailedRound{round.round, round.seed, why};
            std::string text = "islefall: round " + std::to_string(round.round) + " (seed " +
                               std::to_string(round.seed) + ") failed: " + why + "\n";
            if (!outcome.stderrTail.empty()) {
                text += "  its last lines of output:\n";
                for (const std::string& line : outcome.stderrTail) text += "  | " + line + "\n";
            }
            // The progress display is cleared before other output and redrawn after it, so that
            // the two do not mix on a terminal.
            progress.Clear();
            Err(text);
            progress.Redraw();
        }
        // If round 2 finishes first, it stays here; round 0 then prints alone, and round 1
        // releases both itself and round 2.
        waiting[round.round] = std::move(f);
        // Lines go out in round order: a round that ends early waits for the
        // ones before it.
        for (auto it = waiting.find(nextToPrint); it != waiting.end(); it = waiting.find(nextToPrint)) {
            progress.Clear();
            if (it->second.summary) {
                // Printed before the move on the next line, which empties the summary.
                Out(RoundSummaryJson(*it->second.summary) + "\n");
                summaries.push_back(std::move(*it->second.summary));
            } else {
                Out(FailedRoundJson(*it->second.failure, setup.level) + "\n");
                failures.push_back(std::move(*it->second.failure));
            }
            progress.Redraw();
            waiting.erase(it);
            ++nextToPrint;
        }
    };

    const ChildTask playRound = [&](int index, int fd) {
        return PlayRound(setupOf(index), options, folder->path() / ("round-" + std::to_string(index)), fd);
    };
    RunInChildren(setup.rounds, jobs, playRound, hooks);
    progress.Finish();
    const SimulationTotals totals = TallyRounds(setup, summaries, failures);
    Out("\n" + TextTable(SummaryTable(totals)));
    if (report.is_open()) {
        report << HtmlReport(totals, map);
        // Closing flushes what is still buffered, so the check after it also catches a late write
        // error such as a full disk.
        report.close();
        if (!report) {
            Err("islefall: could not finish writing the report to " + options.report.string() + "\n");
            return 1;
        }
        Err("islefall: report written to " + options.report.string() + "\n");
    }
    // Tested before the failures, so an interrupted run returns 130 even when rounds failed too.
    // 130 is the shell's convention for SIGINT, 128 + 2.
    if (g_stop) {
        Err("islefall: interrupted; " + std::to_string(totals.rounds) + " of " + std::to_string(setup.rounds) +
            " rounds were played to the end\n");
        return 130;
    }
    if (!failures.empty()) {
        Err("islefall: " + std::to_string(failures.size()) + " of " + std::to_string(setup.rounds) +
            " rounds failed\n");
        return 1;
    }
    return 0;
}

}  // namespace isle::sim
