/*
 * Feeds Progress rising counts and checks the text it writes, both as separate lines for a log and
 * as one line redrawn on a terminal.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/sim/Progress.h"

namespace isle::sim::test {
namespace {

TEST(Progress, OffATerminalItWritesALineForEachTenthDone) {
    // 25 rounds still give ten lines, though a tenth is 2.5 rounds; with 4 rounds each one passes
    // a new tenth, so there are four. The update at 0 writes nothing.
    for (const auto& [total, lines] : std::vector<std::pair<int, size_t>>{{25, 10}, {100, 10}, {4, 4}, {1, 1}}) {
        std::vector<std::string> written;
        Progress p(total, false, [&](const std::string& s) { written.push_back(s); });
        for (int done = 0; done <= total; ++done) p.Update(done, 1);
        p.Finish();
        EXPECT_EQ(written.size(), lines) << total << " rounds";
        for (const std::string& w : written) EXPECT_EQ(w.find('\r'), std::string::npos);
        EXPECT_NE(written.back().find(std::to_string(total) + " of " + std::to_string(total)), std::string::npos);
    }
}

TEST(Progress, OnATerminalItRedrawsOneLineAndEndsIt) {
    std::string screen;
    Progress p(8, true, [&](const std::string& s) { screen += s; });
    for (int done = 0; done <= 8; ++done) p.Update(done, done < 8 ? 10 - done : 0);
    EXPECT_EQ(screen.find('\n'), std::string::npos);
    // One carriage return for each of the nine updates, 0 to 8.
    EXPECT_EQ(size_t(std::count(screen.begin(), screen.end(), '\r')), 9u);
    p.Clear();  // before a summary line goes to the same terminal
    EXPECT_EQ(screen.back(), '\r');
    p.Finish();
    EXPECT_EQ(screen.find('\n'), std::string::npos) << "a cleared bar needs no line of its own";
    // Once the bar is drawn again, Finish has a line to end.
    p.Redraw();
    p.Finish();
    EXPECT_EQ(screen.back(), '\n');
}

}  // namespace
}  // namespace isle::sim::test
