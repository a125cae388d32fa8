#pragma once
// Many rounds' summaries added up into the figures a balancing pass reads:
// how and when rounds end, falls and their causes, who pushes whom, what the
// idle player suffers, what the bots make, and how long bots stand still.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/sim/RoundSummary.h"

namespace isle::sim {

struct SimulationSetup {
    int rounds = 1;  // asked for
    int level = 1;
    uint64_t firstSeed = 1;
    double timeLimit = 180;
};

// A round whose process did not deliver a summary (it crashed, was killed,
// or the round never reached play).
struct FailedRound {
    int round = 0;
    uint64_t seed = 0;
    std::string reason;
};

// Thresholds the table reports against: a round over before this many
// seconds is suspiciously short, and a bot still for longer looks stuck.
inline constexpr double kShortRound = 20;
inline constexpr double kLongRound = 180;
inline constexpr double kStillTooLong = 20;

struct StillRecord {
    int round = 0;
    StillBot bot;
};

struct SimulationTotals {
    SimulationSetup setup;
    int rounds = 0;  // summarised
    std::vector<FailedRound> failed;
    bool interrupted = false;  // some rounds never ran

    std::map<std::string, int> results;  // win, lose, timeout (always present)
    std::vector<double> durations;       // a timeout's is its limit
    std::vector<double> endedDurations;  // the rounds that ended by themselves
    int endedBefore20 = 0, endedWithin180 = 0;  // rounds that really ended (no timeouts)

    int falls = 0;
    std::map<std::string, int> fallsByCause;
    std::map<std::string, int> fallsByStrategy;
    std::map<std::pair<std::string, std::string>, int> pushes;  // (pusher, victim) strategies
    std::map<std::string, int> pushesByStrategy;                // by the pusher's
    std::map<std::string, int> roundsWithPushBy;                // rounds in which it pushed someone off

    int playerOut = 0;
    std::map<std::string, int> playerPushedBy;  // rounds, by the pusher's strategy

    long built = 0, crafted = 0, shot = 0, gathered = 0;

    std::vector<double> longestStill;  // one per round that had trace lines
    std::optional<StillRecord> stillest;
    int stillOver20 = 0;
};

SimulationTotals TallyRounds(const SimulationSetup& setup, const std::vector<RoundSummary>& rounds,
                             const std::vector<FailedRound>& failed);

}  // namespace isle::sim
