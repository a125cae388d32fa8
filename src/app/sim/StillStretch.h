#pragma once
// How long a bot stood still: the longest stretch of the once-a-second trace
// in which it stays within a radius of where the stretch began while its
// stock and its arrows stay the same. A bot that stands there with nothing
// changing is stuck (or idles by design), which a balancing run wants to see;
// one that waits at an anvil while its stock turns into arrows is working.

#include <array>
#include <map>
#include <string>
#include <vector>

namespace isle::sim {

struct FigureSample {
    double t = 0;
    std::array<double, 3> position{};
    std::map<std::string, int> stock;
    int arrows = 0;
};

constexpr double kStillRadius = 1.0;  // metres

// Seconds between the first and the last sample of the longest such stretch
// (0 with fewer than two samples). Samples are in time order.
double LongestStillStretch(const std::vector<FigureSample>& samples, double radius = kStillRadius);

}  // namespace isle::sim
