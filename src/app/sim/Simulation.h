#pragma once
// islefall --simulate: many seeded rounds with an idle player, each in a
// process of its own, several at a time; one JSON summary line per round on
// stdout (in round order), then a table of the totals, and optionally an
// HTML report. Returns the program's exit status: non-zero when a round
// failed or the run was interrupted.

#include "app/CommandLine.h"

namespace isle::sim {

inline constexpr double kDefaultTimeLimit = 180;

int RunSimulation(const Options& options);

}  // namespace isle::sim
