/*
 * Checks that a category's info line is captured only while that category is on, while a plain
 * warning gets through after it is off.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"

namespace isle {

TEST(Log, CategoryLinesAppearOnlyWhenTheCategoryIsOn) {
    ScopedLogCapture capture;
    log::Write(LogLevel::Info, "resources", "hidden");
    log::EnableCategory("resources");
    log::Write(LogLevel::Info, "resources", "shown");
    log::EnableCategory("resources", false);
    log::Warn("always");
    // Must stop the test on failure: the next lines index both entries.
    ASSERT_EQ(capture.Lines().size(), 2u);
    EXPECT_EQ(capture.Lines()[0].text, "shown");
    EXPECT_EQ(capture.Lines()[1].level, LogLevel::Warning);
}

}  // namespace isle
