#pragma once
// One simulated round, summed up from its event lines: how and when it ended,
// who fell and why, who pushed whom, what the bots made, and the bot that
// stood still the longest. The lines are the game's own log (with --trace),
// so the summary needs no access to the game and reads fixtures as well.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace isle::sim {

struct RoundSetup {
    int round = 0;  // from 0
    uint64_t seed = 1;
    int level = 1;
    double timeLimit = 180;  // seconds of play before the round counts as a timeout
};

inline constexpr const char* kWin = "win";
inline constexpr const char* kLose = "lose";
inline constexpr const char* kTimeout = "timeout";

struct StillBot {
    std::string name, strategy;
    double seconds = 0;
};

struct RoundSummary {
    RoundSetup setup;
    std::string map;             // empty: the lines never named it
    std::string result = kTimeout;  // kWin, kLose or kTimeout
    double duration = 0;         // seconds of play; a timeout's is its limit
    int falls = 0;
    std::map<std::string, int> fallsByCause;     // shove, arrow, bee, bear, none
    std::map<std::string, int> fallsByStrategy;  // the victim's strategy
    // (pusher strategy, victim strategy) for every fall with someone to blame,
    // a shove or an arrow alike.
    std::map<std::pair<std::string, std::string>, int> pushes;
    bool playerOut = false;
    std::optional<std::string> playerPushedBy;  // the pusher's strategy, when someone did
    int built = 0, crafted = 0, shot = 0;
    int gathered = 0;  // resources picked up, every figure's last count added up
    std::optional<StillBot> longestStill;  // over the bots; none without trace lines
};

// Reads the lines up to the round's first round_end (everything after it
// belongs to the next round). Without one the round is a timeout.
RoundSummary SummariseRound(const RoundSetup& setup, const std::vector<std::string>& lines);

// One line of JSON, keys in a fixed order.
std::string RoundSummaryJson(const RoundSummary& summary);

}  // namespace isle::sim
