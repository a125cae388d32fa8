#include <gtest/gtest.h>

#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiFixture.h"

namespace isle::test {
namespace {

TEST(HorizontalLayout, PlacesActiveRowsLeftToRightInChildOrder) {
    UiFixture f;
    Canvas& canvas = f.MakeCanvas("Canvas");
    GameObject& bar = f.Node(canvas.gameObject(), "bar", {100, 200}, {1000, 160});
    auto& layout = bar.AddComponent<HorizontalLayoutGroup>();
    layout.padding = {20, 0, 10, 10};  // left, right, top, bottom
    layout.spacing = 15;
    // Rows as a template would author them: centred anchors, any pivot.
    auto row = [&](const char* name, glm::vec2 size, glm::vec2 pivot) -> RectTransform& {
        auto& rt = f.world.CreateObject(name, &bar).AddComponent<RectTransform>();
        rt.sizeDelta = size;
        rt.pivot = pivot;
        rt.anchoredPosition = {333, -77};  // overwritten by the layout
        return rt;
    };
    RectTransform& wood = row("Wood", {100, 60}, {0.5f, 0.5f});
    RectTransform& off = row("Off", {500, 60}, {0.5f, 0.5f});
    RectTransform& stone = row("Stone", {150, 100}, {0, 1});
    RectTransform& gold = row("Gold", {120, 140}, {1, 0});
    off.gameObject().SetActive(false);  // takes no room

    EXPECT_FLOAT_EQ(layout.Apply(), 20 + 100 + 15 + 150 + 15 + 120);
    const float y0 = 200, left = 100;
    // Middle alignment: centred in the padded height (10..150 of the bar's 160).
    auto expect = [&](const RectTransform& rt, float x, float height) {
        const UiRect r = rt.ScreenRect();
        EXPECT_NEAR(r.min.x, left + x, 1e-3f) << rt.gameObject().name();
        EXPECT_NEAR(r.min.y, y0 + 80 - height / 2, 1e-3f) << rt.gameObject().name();
    };
    expect(wood, 20, 60);
    expect(stone, 135, 100);
    expect(gold, 300, 140);

    // A row added later goes to the end, and the draw list sees it placed.
    f.Picture(bar, "Diam", {0, 0}, {80, 80});
    UiDrawList list;
    list.Build(f.world);
    ASSERT_EQ(list.records.size(), 1u);
    EXPECT_NEAR(list.records[0].position.x, left + 420 + 15, 1e-3f);

    layout.childAlignment = LayoutVAlign::Top;
    layout.Apply();
    EXPECT_NEAR(gold.ScreenRect().max().y, y0 + 150, 1e-3f);

    // Packed right: the same order and spacing, ending at the right edge
    // (100 + 1000, no right padding); the inactive row still takes no room.
    layout.packRight = true;
    layout.Apply();
    const float rowsWidth = 100 + 15 + 150 + 15 + 120 + 15 + 80;
    EXPECT_NEAR(wood.ScreenRect().min.x, left + 1000 - rowsWidth, 1e-3f);
    EXPECT_NEAR(gold.ScreenRect().max().x, left + 1000 - 15 - 80, 1e-3f);
}

}  // namespace
}  // namespace isle::test
