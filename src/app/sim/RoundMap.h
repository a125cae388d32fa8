#pragma once
// One round seen from above: the island's ground cells, and every figure's
// path through the once-a-second trace, ending where it fell. It shows where
// bots go, where they get stuck and at which edges they fall.

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace isle::sim {

struct FigureTrack {
    std::string name, strategy;
    std::vector<std::array<double, 2>> path;  // (x, z), from its spawn on
    std::optional<double> fellAt;             // game time of its fall
};

struct RoundMap {
    std::string map;
    std::vector<std::array<int, 2>> cells;  // (x, z)
    std::vector<FigureTrack> figures;       // in spawn order
};

// Reads the lines up to the round's first round_end.
RoundMap TraceRoundMap(const std::vector<std::string>& lines);

std::string SvgRoundMap(const RoundMap& map, int width = 640);

}  // namespace isle::sim
