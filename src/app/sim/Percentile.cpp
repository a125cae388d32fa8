/*
 * Sorts its own copy of a sample and reads a quantile off it.
 */
#include "app/sim/Percentile.h"

#include <algorithm>
#include <cmath>

namespace isle::sim {

std::optional<double> Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return std::nullopt;
    std::sort(values.begin(), values.end());
    const double rank = std::clamp(fraction, 0.0, 1.0) * double(values.size() - 1);
    const size_t below = size_t(std::floor(rank));
    // At fraction 1, or with a single value, below is already the last index, so above must stay
    // on it.
    const size_t above = std::min(below + 1, values.size() - 1);
    const double weight = rank - double(below);
    return values[below] + (values[above] - values[below]) * weight;
}

}  // namespace isle::sim
