#pragma once
// Order statistics of a sample, for the summary of many rounds.

#include <optional>
#include <vector>

namespace isle::sim {

// The `fraction` (0 to 1) quantile, interpolating linearly between the two
// nearest ranks, so that the median of {10, 20} is 15 and the 90th percentile
// of ten rounds lies between the ninth and the tenth. nullopt for no values.
std::optional<double> Percentile(std::vector<double> values, double fraction);

}  // namespace isle::sim
