/*
 * Checks Percentile against values worked out by hand, and that an empty list gives no value.
 */
#include <gtest/gtest.h>

#include "app/sim/Percentile.h"

namespace isle::sim::test {
namespace {

TEST(Percentile, InterpolatesBetweenTheNearestRanksOfTheSortedValues) {
    struct Case {
        std::vector<double> values;
        double fraction, expected;
    };
    // The rank is the fraction times (count - 1): for 0.9 of ten values it is 8.1, a tenth of the
    // way from 9 to 10, hence 9.1.
    const std::vector<Case> cases = {
        {{10, 20}, 0.5, 15},
        {{30, 10, 20}, 0.5, 20},                    // unsorted input
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0.9, 9.1},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0.1, 1.9},
        {{7, 3, 5}, 0.0, 3},
        {{7, 3, 5}, 1.0, 7},
        {{42}, 0.9, 42},
    };
    for (const Case& c : cases) {
        const auto got = Percentile(c.values, c.fraction);
        ASSERT_TRUE(got.has_value());
        EXPECT_NEAR(*got, c.expected, 1e-9) << "fraction " << c.fraction << " of " << c.values.size() << " values";
    }
    EXPECT_FALSE(Percentile({}, 0.5).has_value());
}

}  // namespace
}  // namespace isle::sim::test
