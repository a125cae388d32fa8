/*
 * Checks how canvases and their nodes become the flat list that is drawn. UiFixture builds the
 * trees, Build turns them into records, and each layer is a stretch of those records with its own
 * placement. The tests follow the order of layers and records, the conversion from reference units
 * to pixels or metres, and the colours a node takes from its button. Layer order is also checked
 * through the event system, which keeps it between calls.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiFixture.h"

namespace isle::test {
namespace {

// A layer holds no records itself, just a first index and a count into the shared array; this
// turns that stretch into names in drawing order.
std::vector<std::string> Names(const UiDrawList& list, const UiDrawLayer& layer) {
    std::vector<std::string> out;
    for (size_t i = layer.first; i < layer.first + layer.count; ++i) out.push_back(list.records[i].object->name());
    return out;
}

TEST(UiDrawList, RecordsFollowLayersAndHierarchyWithTintsTextsAndPictures) {
    UiFixture f(624, 1344);  // half the design size
    // Created before Back but with the higher sort order, so a list that followed creation order
    // would fail.
    Canvas& hud = f.MakeCanvas("Hud", 1);
    Canvas& back = f.MakeCanvas("Back", 0);
    f.Picture(back.gameObject(), "bg", {0, 0}, {1248, 2688});

    // 2 x 2 pixels at four bytes each make the 16 bytes.
    auto icon = std::make_shared<const Image>(Image{2, 2, std::vector<uint8_t>(16, 255), "Icons/Wood"});
    GameObject& panel = f.Picture(hud.gameObject(), "panel", {100, 100}, {400, 200});
    panel.GetComponent<UiImage>()->picture = icon;
    panel.GetComponent<UiImage>()->colour = {1, 0, 0, 0.5f};
    Button& arrow = f.MakeButton(panel, "arrow", {10, 10}, {100, 100});
    arrow.interactable = false;
    arrow.disabledColour = {0.5f, 0.5f, 0.5f, 1};
    GameObject& count = f.Node(arrow.gameObject(), "count", {0, 0}, {100, 40});
    UiText& text = count.AddComponent<UiText>();
    // Markup, not literal text: the tags make the x bold and must not show up in the plain text.
    text.SetText("<b>x</b>12");
    text.fontSize = 40;
    text.SetAlpha(0.25f);
    text.outline = {0, 0, 0, 0.8f};
    GameObject& gone = f.Picture(panel, "gone", {0, 0}, {10, 10});
    // Only the image component is switched off, the object stays active; the node must still
    // produce no record.
    gone.GetComponent<UiImage>()->SetEnabled(false);

    UiDrawList list;
    list.Build(f.world);
    ASSERT_EQ(list.layers.size(), 2u);
    EXPECT_EQ(Names(list, list.layers[0]), (std::vector<std::string>{"bg"}));
    EXPECT_EQ(Names(list, list.layers[1]), (std::vector<std::string>{"panel", "arrow", "count"}));

    // Indices run across layers: record 0 is Back's bg, so the Hud starts at 1.
    const UiDrawRecord& p = list.records[1];
    EXPECT_EQ(p.kind, UiDrawRecord::Kind::Image);
    EXPECT_EQ(p.picture, icon);
    EXPECT_EQ(p.position, glm::vec2(50, 50));  // screen pixels at half scale
    EXPECT_EQ(p.size, glm::vec2(200, 100));
    EXPECT_EQ(p.colour, glm::vec4(1, 0, 0, 0.5f));
    EXPECT_FALSE(p.greyed);

    const UiDrawRecord& a = list.records[2];
    EXPECT_TRUE(a.greyed);
    EXPECT_EQ(a.colour, glm::vec4(0.5f, 0.5f, 0.5f, 1));

    const UiDrawRecord& t = list.records[3];
    EXPECT_EQ(t.kind, UiDrawRecord::Kind::Text);
    EXPECT_TRUE(t.greyed);  // a button's children share its look
    EXPECT_FLOAT_EQ(t.fontSize, 20);
    EXPECT_EQ(t.colour, glm::vec4(1, 1, 1, 0.25f)) << "a disabled button's text is greyed, not dimmed";
    // The outline's 0.8 times the text's alpha of 0.25 gives 0.2.
    EXPECT_EQ(t.outline, glm::vec4(0, 0, 0, 0.2f)) << "the ring fades with its text";
    ASSERT_TRUE(t.lines);
    EXPECT_EQ(PlainText(*t.lines), "x12");
    EXPECT_TRUE((*t.lines)[0][0].bold);

    arrow.interactable = true;
    // Arrow and count sit below the panel and vanish with it. The Hud keeps its layer, now empty,
    // and building again into the same list replaces the earlier records.
    panel.SetActive(false);
    list.Build(f.world);
    EXPECT_EQ(list.layers[1].count, 0u);
}

// The layers' order is kept from frame to frame, and must follow every
// change that moves it: a sort order, the hierarchy, a canvas switched off
// (its nested layers become trees of their own) and on again.
TEST(UiEventSystem, LayersKeptBetweenFramesFollowEachChangeOfOrder) {
    UiFixture f;
    Canvas& a = f.MakeCanvas("A", 0);
    Canvas& b = f.MakeCanvas("B", 0);
    Canvas& inner1 = f.MakeCanvas("I1", 5, &a.gameObject());
    Canvas& inner2 = f.MakeCanvas("I2", 5, &a.gameObject());
    // Gives the nested canvases layers of their own, sorted by their own order instead of being
    // part of A.
    inner1.overrideSorting = inner2.overrideSorting = true;
    auto order = [&] {
        std::string out;
        for (const Canvas* c : f.ui().Layers()) out += c->gameObject().name() + " ";
        return out;
    };
    // Steps build on one another. The second repeats the first, so the kept order is read with
    // nothing changed. Equal sort orders are settled by the hierarchy: I2 passes I1 once it is the
    // first sibling. With A off the expected order is I1 I2, and it returns to I2 I1 when A is
    // back on. In the last step, 6 against 5 outweighs the sibling order.
    struct Step {
        std::function<void()> change;
        std::string expected;
    } steps[] = {
        {[] {}, "A B I1 I2 "},
        {[] {}, "A B I1 I2 "},
        {[&] { b.sortOrder = -1; }, "B A I1 I2 "},
        {[&] { inner2.transform().SetSiblingIndex(0); }, "B A I2 I1 "},
        {[&] { b.sortOrder = 0; }, "A B I2 I1 "},
        {[&] { a.SetEnabled(false); }, "B I1 I2 "},
        {[&] { a.SetEnabled(true); }, "A B I2 I1 "},
        {[&] { inner1.overrideSorting = false; }, "A B I2 "},
        {[&] { inner1.overrideSorting = true; inner2.sortOrder = 6; }, "A B I1 I2 "},
    };
    // The order is read after every single change, so a change that fails to refresh it shows up
    // at its own step.
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(order(), step.expected);
    }
}

TEST(UiDrawList, AWorldSpaceLabelIsAPanelAtItsObjectInMetres) {
    UiFixture f;
    GameObject& figure = f.world.CreateObject("figure");
    figure.transform().SetPosition({3, 0, 5});
    Canvas& label = f.MakeCanvas("Score", 0, &figure);
    label.mode = CanvasMode::WorldSpace;
    label.worldSize = {2, 0.5f};
    label.unitsPerMetre = 100;
    // Relative to the figure at (3, 0, 5), so the panel hangs at (3, 2.2, 5).
    label.transform().SetLocalPosition({0, 2.2f, 0});
    auto& rt = f.world.CreateObject("text", &label.gameObject()).AddComponent<RectTransform>();
    // The text fills the whole panel, so its record shows the panel's own extent.
    rt.FillParent();
    rt.gameObject().AddComponent<UiText>().SetText("+1 Kill");

    UiDrawList list;
    list.Build(f.world);
    ASSERT_EQ(list.layers.size(), 1u);
    const UiDrawLayer& layer = list.layers[0];
    EXPECT_TRUE(layer.worldSpace);
    EXPECT_NEAR(layer.worldPosition.y, 2.2f, 1e-5f);
    EXPECT_EQ(layer.worldPosition.x, 3);
    // The reciprocal of unitsPerMetre: 1 / 100.
    EXPECT_FLOAT_EQ(layer.metresPerUnit, 0.01f);
    // Stops here if the text gave no record, since the checks below index it.
    ASSERT_EQ(layer.count, 1u);
    // Canvas units about the panel's centre: 200 x 50 units is 2 m x 0.5 m.
    EXPECT_EQ(list.records[0].position, glm::vec2(-100, -25));
    EXPECT_EQ(list.records[0].size, glm::vec2(200, 50));
    // Labels in the world take no touches.
    EXPECT_FALSE(rt.Contains({0, 0}));
}

}  // namespace
}  // namespace isle::test
