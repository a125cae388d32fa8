#pragma once
// One simulated round, played inside a child process of its own: a fresh
// world on an empty data folder, headless, with the autoplayer and the trace,
// the player's figure left alone. Its event lines go down a pipe, and the
// round stops at its first round_end or at its time limit.

#include <filesystem>
#include <string>

#include "app/CommandLine.h"
#include "app/sim/RoundSummary.h"

namespace isle::sim {

// How the process ends; anything but kRoundPlayed means no summary.
enum RoundExit : int {
    kRoundPlayed = 0,        // to its round_end or to the time limit
    kRoundSetupFailed = 10,  // no data folder, or the world could not be built
    kRoundNeverPlayed = 11,  // no "Playing" state in time
    kRoundQuit = 12,         // the game asked to quit before the round ended
    kRoundInterrupted = 13,  // SIGINT or SIGTERM
    kRoundLinesLost = 14,    // the parent stopped reading
};

// Game time a round may take to reach play; the autoplayer presses Play one
// second after the home screen shows.
inline constexpr double kLongestStart = 30;

// Runs the round and returns its RoundExit. `base` carries what the command
// line said beyond the round itself (the asset folder, log categories);
// `dataDir` is made for the round and removed after it.
int PlayRound(const RoundSetup& round, const Options& base, const std::filesystem::path& dataDir, int lineFd);

std::string DescribeRoundExit(int code);

}  // namespace isle::sim
