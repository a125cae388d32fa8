/*
 * Adds the summaries up in one pass; failed rounds are only copied and counted, so they touch no
 * other figure. The order of the summaries decides the order of the duration lists and which round
 * wins a tie for stillest.
 */
#include "app/sim/SimulationTotals.h"

#include <set>

namespace isle::sim {

SimulationTotals TallyRounds(const SimulationSetup& setup, const std::vector<RoundSummary>& rounds,
                             const std::vector<FailedRound>& failed) {
    SimulationTotals t;
    t.setup = setup;
    t.rounds = int(rounds.size());
    t.failed = failed;
    // With 10 rounds asked for, 6 summarised and 1 failed, 7 < 10 marks the run as interrupted.
    t.interrupted = t.rounds + int(failed.size()) < setup.rounds;
    // Timing reads results with at(kTimeout), which would throw without this entry.
    for (const char* result : {kWin, kLose, kTimeout}) t.results[result] = 0;

    for (const RoundSummary& r : rounds) {
        ++t.results[r.result];
        t.durations.push_back(r.duration);
        if (r.result != kTimeout) {
            t.endedDurations.push_back(r.duration);
            // The two counts overlap: 12 s adds to both, and exactly 20 s only to the second.
            if (r.duration < kShortRound) ++t.endedBefore20;
            if (r.duration <= kLongRound) ++t.endedWithin180;
        }

        t.falls += r.falls;
        for (const auto& [cause, n] : r.fallsByCause) t.fallsByCause[cause] += n;
        for (const auto& [strategy, n] : r.fallsByStrategy) t.fallsByStrategy[strategy] += n;
        // A set, so three victims in one round still count as one round for the pusher.
        std::set<std::string> pushers;
        for (const auto& [who, n] : r.pushes) {
            t.pushes[who] += n;
            t.pushesByStrategy[who.first] += n;
            pushers.insert(who.first);
        }
        for (const std::string& s : pushers) ++t.roundsWithPushBy[s];

        if (r.playerOut) ++t.playerOut;
        if (r.playerPushedBy) ++t.playerPushedBy[*r.playerPushedBy];

        t.built += r.built;
        t.crafted += r.crafted;
        t.shot += r.shot;
        t.gathered += r.gathered;

        if (r.longestStill) {
            t.longestStill.push_back(r.longestStill->seconds);
            if (r.longestStill->seconds > kStillTooLong) ++t.stillOver20;
            if (!t.stillest || r.longestStill->seconds > t.stillest->bot.seconds)
                t.stillest = StillRecord{r.setup.round, *r.longestStill};
        }
    }
    return t;
}

}  // namespace isle::sim
