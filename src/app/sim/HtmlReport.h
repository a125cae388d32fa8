#pragma once
// The simulation as one self-contained HTML page (no scripts, no files beside
// it): the summary table, bar charts of round lengths and of falls and pushes,
// and the map of one round.

#include <optional>
#include <string>
#include <vector>

#include "app/sim/BarChart.h"
#include "app/sim/RoundMap.h"
#include "app/sim/SimulationTotals.h"

namespace isle::sim {

struct MapOfRound {
    int round = 0;
    uint64_t seed = 0;
    RoundMap map;
};

// `map`: none when that round failed.
std::string HtmlReport(const SimulationTotals& totals, const std::optional<MapOfRound>& map);

// The histogram of round lengths: bins of a round width (1, 2 or 5 times a
// power of ten), at most 20 up to the time limit, labelled by their range,
// then one bar for the timeouts.
struct RoundLengths {
    double binSeconds = 1;
    std::vector<Bar> bars;
};
RoundLengths RoundLengthBars(const SimulationTotals& totals);

}  // namespace isle::sim
