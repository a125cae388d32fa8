/*
 * Short lists of samples run through LongestStillStretch, one table row per rule: distance, stock,
 * arrows and where a stretch may begin. The expected value is the time between a stretch's first
 * and last sample, so a lone sample gives 0.
 */
#include <gtest/gtest.h>

#include "app/sim/StillStretch.h"

namespace isle::sim::test {
namespace {

// Height stays 0, so a case varies only time, x, z, arrows and stock.
FigureSample At(double t, double x, double z = 0, int arrows = 0, std::map<std::string, int> stock = {}) {
    return FigureSample{t, {x, 0, z}, std::move(stock), arrows};
}

struct StillCase {
    const char* what;
    std::vector<FigureSample> samples;
    double seconds;
    // GoogleTest finds this through the argument's type and prints the case's words in place of
    // its raw bytes.
    friend void PrintTo(const StillCase& c, std::ostream* os) { *os << c.what; }
};

class StillStretchCases : public ::testing::TestWithParam<StillCase> {};

TEST_P(StillStretchCases, MeasuresTheLongestStretch) {
    EXPECT_DOUBLE_EQ(LongestStillStretch(GetParam().samples), GetParam().seconds) << GetParam().what;
}

// In the last case the stand from 4 to 7 s wins with 3 s over the 1 s at the start: (9.5, 0.5) is
// about 0.71 m from (9, 0), within the metre.
INSTANTIATE_TEST_SUITE_P(
    StillStretch, StillStretchCases,
    ::testing::Values(
        StillCase{"no samples", {}, 0},
        StillCase{"a single sample", {At(4, 0)}, 0},
        StillCase{"still throughout", {At(1, 0), At(2, 0.2), At(3, 0), At(4, 0.1, 0.3)}, 3},
        StillCase{"exactly one metre away is still within", {At(1, 0), At(2, 1.0), At(3, 0.5)}, 2},
        StillCase{"measured from where the stretch began, not from the last sample",
                  {At(1, 0), At(2, 0.8), At(3, 1.6), At(4, 2.4)}, 1},
        // Greedy restarting at the break (3 s) would give 2 s; starting at 2 s gives 3.
        StillCase{"the longest stretch can start between two breaks",
                  {At(1, 0), At(2, 0.9), At(3, 1.8), At(4, 1.8), At(5, 1.8)}, 3},
        StillCase{"a new arrow ends the stretch", {At(1, 0), At(2, 0), At(3, 0, 0, 1), At(4, 0, 0, 1)}, 1},
        StillCase{"stock changes end the stretch",
                  {At(1, 0, 0, 0, {{"Wood", 1}}), At(2, 0, 0, 0, {{"Wood", 1}}), At(3, 0, 0, 0, {{"Wood", 1}}),
                   At(4, 0, 0, 0, {{"Wood", 1}, {"Stone", 1}}), At(5, 0, 0, 0, {{"Wood", 1}, {"Stone", 1}})},
                  2},
        StillCase{"standing still, walking off, standing still longer elsewhere",
                  {At(1, 0), At(2, 0), At(3, 5), At(4, 9), At(5, 9), At(6, 9.5, 0.5), At(7, 9)}, 3}));

}  // namespace
}  // namespace isle::sim::test
