#include <gtest/gtest.h>

#include "platform/ui/UiFixture.h"

namespace isle::test {
namespace {

PointerProbe& AddPointerProbe(UiFixture& f, GameObject& o, const std::string& label) {
    auto& p = o.AddComponent<PointerProbe>();
    p.journal = &f.journal;
    p.label = label;
    return p;
}

TEST(UiPointers, HitTestingFindsTheTopMostTargetWithTheOriginAtTheLowerLeft) {
    UiFixture f;
    Canvas& back = f.MakeCanvas("Back", 0);
    Canvas& front = f.MakeCanvas("Front", 5, nullptr);
    GameObject& floor = f.Picture(back.gameObject(), "floor", {0, 0}, {1248, 400});      // the bottom band
    GameObject& under = f.Picture(back.gameObject(), "under", {100, 100}, {200, 200});    // later sibling: on top
    GameObject& label = f.Node(under, "label", {0, 0}, {200, 200});
    label.AddComponent<UiText>();  // texts take no pointers by default
    GameObject& ghost = f.Picture(back.gameObject(), "ghost", {100, 100}, {200, 200});
    ghost.GetComponent<UiImage>()->raycastTarget = false;
    GameObject& hidden = f.Picture(back.gameObject(), "hidden", {100, 100}, {200, 200});
    hidden.SetActive(false);
    GameObject& popup = f.Picture(front.gameObject(), "popup", {250, 250}, {200, 200});  // higher sort order
    // Made last but sorted below everything else.
    Canvas& bottom = f.MakeCanvas("Bottom", -1);
    f.Picture(bottom.gameObject(), "wallpaper", {0, 0}, {1248, 2688});

    UiEventSystem& ui = f.ui();
    EXPECT_EQ(ui.Raycast({150, 150}), &under);
    EXPECT_EQ(ui.Raycast({275, 275}), &popup);
    EXPECT_EQ(ui.Raycast({50, 350}), &floor);      // 350 px from the BOTTOM of the screen
    EXPECT_EQ(ui.Raycast({50, 2600})->name(), "wallpaper");

    // A nested canvas that sorts on its own rises above its parent's tree.
    Canvas& overlay = f.MakeCanvas("Overlay", 10, &back.gameObject());
    overlay.overrideSorting = true;
    GameObject& tip = f.Picture(overlay.gameObject(), "tip", {260, 260}, {20, 20});
    EXPECT_EQ(ui.Raycast({270, 270}), &tip);
    overlay.overrideSorting = false;  // now part of Back: under Front's popup
    EXPECT_EQ(ui.Raycast({270, 270}), &popup);
    EXPECT_EQ(ui.Raycast({120, 120}), &under);
}

TEST(UiPointers, AButtonClicksOnReleaseOverItOnlyAndOnlyWhenInteractable) {
    UiFixture f;
    Canvas& canvas = f.MakeCanvas("Canvas");
    Button& button = f.MakeButton(canvas.gameObject(), "Play", {100, 100}, {300, 100});
    // Its label lies over it; a finger on the label still presses the button.
    GameObject& label = f.Node(button.gameObject(), "label", {0, 0}, {300, 100});
    label.AddComponent<UiText>().raycastTarget = true;
    int clicks = 0;
    button.onClick.Add([&] { ++clicks; });

    auto tap = [&](glm::vec2 down, glm::vec2 up) {
        f.touches.Press(0, down);
        f.Frames(1);
        f.touches.Move(0, up);
        f.Frames(1);
        f.touches.Release(0);
        f.Frames(2);
    };
    tap({150, 150}, {160, 150});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button.pressed());
    tap({150, 150}, {600, 150});  // dragged off before lifting
    EXPECT_EQ(clicks, 1);
    tap({600, 150}, {150, 150});  // went down elsewhere, lifted over it
    EXPECT_EQ(clicks, 1);

    button.interactable = false;
    tap({150, 150}, {150, 150});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button.Click());

    button.interactable = true;
    f.touches.Press(0, {150, 150});
    f.Frames(1);
    EXPECT_TRUE(button.pressed());
    f.touches.Cancel(0);  // the platform took the finger: no click
    f.Frames(2);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(button.Click());
    EXPECT_EQ(clicks, 2);
}

TEST(UiPointers, PointerUpGoesToThePressedWidgetAndHandlersRunBeforeUpdate) {
    UiFixture f;
    Canvas& canvas = f.MakeCanvas("Canvas");
    GameObject& left = f.Picture(canvas.gameObject(), "left", {0, 0}, {600, 2688});
    GameObject& right = f.Picture(canvas.gameObject(), "right", {648, 0}, {600, 2688});
    PointerProbe& l = AddPointerProbe(f, left, "L");
    AddPointerProbe(f, right, "R");
    f.Frames(1);  // both started
    f.journal.lines.clear();

    f.touches.Press(1, {100, 500});
    f.touches.Press(2, {900, 500});
    f.Frames(1);
    // Both downs, in touch order, before either Update of that frame.
    EXPECT_EQ(f.journal.lines, (std::vector<std::string>{"L.down1", "R.down2", "L.Update", "R.Update"}));
    EXPECT_EQ(f.ui().PressedBy(1), &left);

    f.journal.lines.clear();
    f.touches.Move(1, {1000, 600});  // finger 1 slides over the right widget and lifts there
    f.Frames(1);
    f.touches.Release(1);
    f.Frames(1);
    EXPECT_EQ(f.journal.Count("L.up1"), 1u);
    EXPECT_EQ(f.journal.Count("R.up1"), 0u);
    EXPECT_EQ(l.last.hit, &right);  // where it lifted, for handlers that care
    EXPECT_EQ(l.last.pressPosition, glm::vec2(100, 500));
    EXPECT_EQ(f.ui().PressedBy(1), nullptr);

    // A press that lands on no handler goes nowhere; a destroyed target gets no up.
    f.touches.Press(3, {624, 100});  // the gap between the two
    f.Frames(1);
    EXPECT_EQ(f.ui().PressedBy(3), nullptr);
    f.journal.lines.clear();
    f.world.Destroy(&right);
    f.world.FlushDestroyed();
    f.touches.Release(2);
    f.Frames(2);
    EXPECT_EQ(f.journal.lines, (std::vector<std::string>{"L.Update", "L.Update"}));
}

}  // namespace
}  // namespace isle::test
