#include "app/sim/StillStretch.h"

#include <algorithm>

namespace isle::sim {
namespace {

bool Near(const std::array<double, 3>& a, const std::array<double, 3>& b, double radius) {
    const double dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return dx * dx + dy * dy + dz * dz <= radius * radius;
}

}  // namespace

double LongestStillStretch(const std::vector<FigureSample>& samples, double radius) {
    // Every sample may begin a stretch: a bot drifting slowly can leave the
    // circle around one start and still stay inside the circle around the
    // next, so restarting only where a stretch broke would miss the longest.
    // A stretch ends at its first break, which keeps this close to linear for
    // bots that move.
    double longest = 0;
    for (size_t begin = 0; begin < samples.size(); ++begin) {
        const FigureSample& start = samples[begin];
        size_t last = begin;
        for (size_t i = begin + 1; i < samples.size(); ++i) {
            const FigureSample& s = samples[i];
            if (!Near(s.position, start.position, radius) || s.stock != start.stock || s.arrows != start.arrows)
                break;
            last = i;
        }
        longest = std::max(longest, samples[last].t - start.t);
    }
    return longest;
}

}  // namespace isle::sim
