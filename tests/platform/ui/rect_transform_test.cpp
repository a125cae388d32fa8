#include <gtest/gtest.h>

#include "platform/ui/UiFixture.h"

namespace isle::test {
namespace {

void ExpectRect(const UiRect& r, glm::vec2 min, glm::vec2 size) {
    EXPECT_NEAR(r.min.x, min.x, 1e-3f);
    EXPECT_NEAR(r.min.y, min.y, 1e-3f);
    EXPECT_NEAR(r.size.x, size.x, 1e-3f);
    EXPECT_NEAR(r.size.y, size.y, 1e-3f);
}

TEST(RectTransform, TheCanvasScalesByScreenHeightFromTheDesignResolution) {
    struct Case {
        int width, height;
        glm::vec2 canvasSize;  // reference units
        float scale;
    };
    for (const Case& c : {Case{1248, 2688, {1248, 2688}, 1.0f}, Case{624, 1344, {1248, 2688}, 0.5f},
                          Case{1080, 1920, {1512, 2688}, 1920.0f / 2688.0f}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        UiFixture f(c.width, c.height);
        Canvas& canvas = f.MakeCanvas("Canvas");
        EXPECT_NEAR(canvas.size().x, c.canvasSize.x, 1e-2f);
        EXPECT_NEAR(canvas.size().y, c.canvasSize.y, 1e-2f);
        EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-6f);
        // A stretched child covers exactly the screen, whatever its shape.
        auto& full = f.world.CreateObject("full", &canvas.gameObject()).AddComponent<RectTransform>();
        full.FillParent();
        ExpectRect(full.ScreenRect(), {0, 0}, {float(c.width), float(c.height)});
    }
}

TEST(RectTransform, ARectAnchoredToTheLowerLeftIsHalfSizeOnAHalfHeightScreen) {
    UiFixture f(624, 1344);
    Canvas& canvas = f.MakeCanvas("Canvas");
    GameObject& o = f.Node(canvas.gameObject(), "corner", {40, 100}, {200, 120});
    const RectTransform& rt = *o.GetComponent<RectTransform>();
    ExpectRect(rt.ScreenRect(), {20, 50}, {100, 60});
    EXPECT_TRUE(rt.Contains({21, 51}));
    EXPECT_FALSE(rt.Contains({19, 51}));   // left of it
    EXPECT_FALSE(rt.Contains({21, 111}));  // above it: y grows upwards
}

TEST(RectTransform, AnchorsPivotsAndNestingPlaceChildrenInTheirParent) {
    UiFixture f;  // one unit, one pixel
    Canvas& canvas = f.MakeCanvas("Canvas");
    // A 400 x 300 panel centred on the screen.
    auto& panel = f.world.CreateObject("panel", &canvas.gameObject()).AddComponent<RectTransform>();
    panel.sizeDelta = {400, 300};
    ExpectRect(panel.ScreenRect(), {424, 1194}, {400, 300});
    // Pinned to the panel's upper-right corner by its own upper-right corner, 10 in.
    auto& badge = f.world.CreateObject("badge", &panel.gameObject()).AddComponent<RectTransform>();
    badge.anchorMin = badge.anchorMax = {1, 1};
    badge.pivot = {1, 1};
    badge.sizeDelta = {50, 40};
    badge.anchoredPosition = {-10, -10};
    ExpectRect(badge.ScreenRect(), {424 + 400 - 60, 1194 + 300 - 50}, {50, 40});
    // A bottom strip: stretched across the width, 20 tall, with 5 margins at the sides.
    auto& strip = f.world.CreateObject("strip", &panel.gameObject()).AddComponent<RectTransform>();
    strip.anchorMin = {0, 0};
    strip.anchorMax = {1, 0};
    strip.pivot = {0.5f, 0};
    strip.sizeDelta = {-10, 20};
    ExpectRect(strip.ScreenRect(), {429, 1194}, {390, 20});
    // Scaling the panel about its centre carries the children with it.
    panel.scale = {0.5f, 0.5f};
    ExpectRect(badge.ScreenRect(), {624 + (200 - 60) * 0.5f, 1344 + (150 - 50) * 0.5f}, {25, 20});
}

TEST(RectTransform, RotationTurnsTheRectAboutItsPivotForCornersAndHits) {
    UiFixture f;
    Canvas& canvas = f.MakeCanvas("Canvas");
    GameObject& o = f.Node(canvas.gameObject(), "bar", {100, 100}, {200, 20});
    auto& rt = *o.GetComponent<RectTransform>();
    rt.rotation = 90;  // counter-clockwise about the lower-left corner (the pivot)
    const UiQuad q = rt.ScreenCorners();
    EXPECT_NEAR(q[0].x, 100, 1e-3f);  // the pivot stays
    EXPECT_NEAR(q[0].y, 100, 1e-3f);
    EXPECT_NEAR(q[3].x, 100, 1e-3f);  // the far end of the bar now points up
    EXPECT_NEAR(q[3].y, 300, 1e-3f);
    EXPECT_NEAR(q[1].x, 80, 1e-3f);   // its top edge now lies to the left
    EXPECT_TRUE(rt.Contains({90, 250}));
    EXPECT_FALSE(rt.Contains({250, 110}));  // where the bar lay before turning
    // The unrotated rect and the angle are what the renderer gets.
    ExpectRect(rt.ScreenRect(), {100, 100}, {200, 20});
    EXPECT_FLOAT_EQ(rt.ScreenRotation(), 90);
    // A widget scaled to nothing is hit nowhere.
    rt.scale = {0, 1};
    EXPECT_FALSE(rt.Contains({100, 100}));
}

}  // namespace
}  // namespace isle::test
