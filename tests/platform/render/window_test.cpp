#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/window/Window.h"

namespace isle {
namespace {

TEST(Window, CursorMapsToFramebufferPixelsFromTheBottomLeft) {
    struct Case {
        glm::dvec2 cursor;
        glm::ivec2 window, framebuffer;
        glm::vec2 expected;
    };
    const Case cases[] = {
        {{0, 0}, {540, 1170}, {540, 1170}, {0, 1170}},          // top-left corner
        {{10, 1160}, {540, 1170}, {540, 1170}, {10, 10}},       // near the bottom-left
        {{270, 585}, {540, 1170}, {1080, 2340}, {540, 1170}},   // high-DPI: twice the pixels
        {{100, 0}, {0, 0}, {64, 64}, {6400, 64}},               // a minimised window does not divide by zero
    };
    for (const Case& c : cases) {
        const glm::vec2 p = Window::CursorToFramebuffer(c.cursor, c.window, c.framebuffer);
        EXPECT_FLOAT_EQ(p.x, c.expected.x);
        EXPECT_FLOAT_EQ(p.y, c.expected.y);
    }
}

TEST(Window, WithoutADisplayOpenReturnsAnError) {
    // In a fresh process: the window system may already be up in this one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            WindowOpenResult result = Window::Open();
            const bool ok = !result.window && result.error.find("no display") != std::string::npos;
            if (!ok) std::fprintf(stderr, "unexpected: %s\n", result.error.c_str());
            std::_Exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace isle
