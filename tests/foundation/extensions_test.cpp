/*
 * Checks the small helpers for time text, lists, UI edges, transforms, sprites and textures
 * against values worked out by hand. The tests share no state: each one that needs lists, a World
 * or a UiFixture builds its own, and seeded generators make the shuffles repeat from run to run.
 * For several bad inputs both the fallback value and the log message are checked, so the
 * ScopedLogCapture has to be opened before the call it watches.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "foundation/QVTransformExtensions.h"
#include "foundation/QvArrayExtensions.h"
#include "foundation/QvFloatExtensions.h"
#include "foundation/QvSpriteExtensions.h"
#include "foundation/QvTextureExtensions.h"
#include "foundation/QvUiRectExtensions.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFixture.h"

namespace isle::test {
namespace {

// The fraction is dropped towards zero: 59.999 stays at 59 seconds, and -0.5 becomes plain zero
// and loses its sign. Minutes are padded to two digits but neither capped nor split into hours:
// 1.0e7 seconds are 166666 minutes (9999960 seconds) and 40 seconds.
TEST(QvFloatExtensions, ToStringTimeTruncatesToWholeSecondsAsMinutesAndSeconds) {
    struct Case {
        float seconds;
        const char* text;
    };
    const Case cases[] = {
        {0.0f, "00:00"},     {0.99f, "00:00"},    {59.999f, "00:59"},  {60.0f, "01:00"},
        {75.9f, "01:15"},    {3599.0f, "59:59"},  {5999.9f, "99:59"},  {6000.0f, "100:00"},
        {-0.5f, "00:00"},    {-75.9f, "-01:15"},  {-5.0f, "-00:05"},   {1.0e7f, "166666:40"},
    };
    for (const Case& c : cases) EXPECT_EQ(QvFloatExtensions::ToStringTime(c.seconds), c.text) << c.seconds;

    ScopedLogCapture log;
    EXPECT_EQ(QvFloatExtensions::ToStringTime(std::numeric_limits<float>::quiet_NaN()), "00:00");
    EXPECT_EQ(QvFloatExtensions::ToStringTime(std::numeric_limits<float>::infinity()), "00:00");
    EXPECT_EQ(log.Count("not a finite number"), 2u);
    // Past any integer type: still a defined conversion (the sanitizers watch it).
    EXPECT_FALSE(QvFloatExtensions::ToStringTime(-3.0e38f).empty());
}

TEST(QvArrayExtensions, ShufflesArePermutationsThatReplayFromTheSeed) {
    std::vector<int> ordered(20);
    std::iota(ordered.begin(), ordered.end(), 0);

    // One seed for two generators: a drives the copying Random, b the in-place RandomSelf. For the
    // lists to match round after round, both helpers have to consume their generator alike, so a
    // change to the draws of one must be made in the other.
    Random a(42), b(42);
    std::vector<std::vector<int>> fromA, fromB;
    for (int i = 0; i < 3; ++i) {
        fromA.push_back(QvArrayExtensions::Random(ordered, a));
        std::vector<int> inPlace = ordered;
        std::vector<int>& returned = QvArrayExtensions::RandomSelf(inPlace, b);
        EXPECT_EQ(&returned, &inPlace);
        fromB.push_back(inPlace);
    }
    EXPECT_EQ(fromA, fromB);  // same seed, same shuffles
    // Successive shuffles from one generator differ (a clock seed per call would not).
    EXPECT_NE(fromA[0], fromA[1]);
    EXPECT_NE(fromA[0], ordered);
    for (auto shuffled : fromA) {
        std::sort(shuffled.begin(), shuffled.end());
        EXPECT_EQ(shuffled, ordered);
    }
    EXPECT_EQ(ordered.front(), 0);  // Random leaves its input alone

    // Every position can receive every element: over many shuffles of three,
    // all six orders turn up.
    std::vector<std::vector<int>> seen;
    Random r(7);
    // If the orders are equally likely, a given one is missed 200 times with a chance of
    // (5/6)^200, about 1.5e-16; the fixed seed also keeps the outcome the same on each run.
    for (int i = 0; i < 200; ++i) {
        auto s = QvArrayExtensions::Random(std::vector<int>{0, 1, 2}, r);
        if (std::find(seen.begin(), seen.end(), s) == seen.end()) seen.push_back(s);
    }
    EXPECT_EQ(seen.size(), 6u);

    std::vector<int> empty, one{5};
    EXPECT_TRUE(QvArrayExtensions::RandomSelf(empty, r).empty());
    EXPECT_EQ(QvArrayExtensions::RandomSelf(one, r), std::vector<int>{5});
}

TEST(QvArrayExtensions, RemoveAtKeepsTheOrderAndRefusesABadIndex) {
    const std::vector<std::string> list{"a", "b", "c"};
    EXPECT_EQ(QvArrayExtensions::RemoveAt(list, 0), (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(QvArrayExtensions::RemoveAt(list, 1), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(QvArrayExtensions::RemoveAt(list, 2), (std::vector<std::string>{"a", "b"}));
    ScopedLogCapture log;
    // An index equal to the size is the first one past the end. It gives back the whole list, not
    // an empty one.
    EXPECT_EQ(QvArrayExtensions::RemoveAt(list, 3), list);
    EXPECT_TRUE(log.Contains("index 3 is outside a list of 3"));
}

class Flag : public Component {
    ISLE_COMPONENT(Flag)
};

TEST(QvArrayExtensions, RemoveDisableKeepsTheEnabledComponentsInOrder) {
    World world;
    GameObject& o = world.CreateObject("o");
    Flag& a = o.AddComponent<Flag>();
    Flag& b = o.AddComponent<Flag>();
    Flag& c = o.AddComponent<Flag>();
    b.SetEnabled(false);
    EXPECT_EQ(QvArrayExtensions::RemoveDisable(std::vector<Flag*>{&a, &b, nullptr, &c}),
              (std::vector<Flag*>{&a, &c}));

    // Listed backwards to show that the list's order is kept, not that of creation. b drops out
    // for being disabled, a because its Ref no longer leads to a live component after the flush.
    std::vector<Ref<Flag>> refs{&c, &b, &a};
    world.Destroy(&a);
    world.FlushDestroyed();
    auto kept = QvArrayExtensions::RemoveDisable(refs);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].get(), &c);
}

TEST(QvUiRectExtensions, EachEdgeSetterMovesOneEdgeInwardsAndKeepsTheOthers) {
    UiFixture f;  // one reference unit per pixel
    Canvas& canvas = f.MakeCanvas("Canvas");
    auto& panel = f.world.CreateObject("Panel", &canvas.gameObject()).AddComponent<RectTransform>();
    panel.anchorMin = {0.0f, 0.0f};
    panel.anchorMax = {1.0f, 1.0f};
    panel.pivot = {0.25f, 0.75f};  // an off-centre pivot must not leak into the edges
    panel.sizeDelta = {0.0f, 0.0f};
    panel.anchoredPosition = {0.0f, 0.0f};

    QvUiRectExtensions::SetLeft(panel, 100);
    QvUiRectExtensions::SetRight(panel, 48);
    QvUiRectExtensions::SetTop(panel, 300);
    QvUiRectExtensions::SetBottom(panel, 88);
    // r is a copy, so it has to be read again after a later setter. y grows upwards: the bottom
    // inset is min.y itself, and the top one comes off the height, 2688 - 300 = 2388.
    UiRect r = panel.ScreenRect();
    EXPECT_NEAR(r.min.x, 100, 1e-3f);
    EXPECT_NEAR(r.max().x, 1248 - 48, 1e-3f);
    EXPECT_NEAR(r.min.y, 88, 1e-3f);
    EXPECT_NEAR(r.max().y, 2688 - 300, 1e-3f);

    // A later setter leaves the earlier edges alone, and negative insets
    // reach outside the anchors.
    QvUiRectExtensions::SetLeft(panel, -20);
    r = panel.ScreenRect();
    EXPECT_NEAR(r.min.x, -20, 1e-3f);
    EXPECT_NEAR(r.max().x, 1200, 1e-3f);
    EXPECT_NEAR(r.min.y, 88, 1e-3f);
    EXPECT_NEAR(r.max().y, 2388, 1e-3f);
}

TEST(QVTransformExtensions, ResetsClearTheLocalOrTheWorldPlacement) {
    World world;
    GameObject& parent = world.CreateObject("parent");
    parent.transform().SetPosition({5, 1, 0});
    parent.transform().SetEulerAngles({0, 90, 0});
    GameObject& child = world.CreateObject("child", &parent);
    auto scatter = [&] {
        child.transform().SetLocalPosition({1, 2, 3});
        child.transform().SetLocalEulerAngles({10, 20, 30});
        child.transform().SetLocalScale({2, 3, 4});
    };

    scatter();
    Transform& local = QVTransformExtensions::ResetLocalTransform(child.transform());
    EXPECT_EQ(&local, &child.transform());
    EXPECT_EQ(child.transform().localPosition(), glm::vec3(0));
    EXPECT_EQ(child.transform().localScale(), glm::vec3(1));
    // A quaternion and its negative are the same rotation, so the identity may have w at 1 or -1.
    EXPECT_NEAR(std::abs(child.transform().localRotation().w), 1.0f, 1e-6f);
    EXPECT_NEAR(glm::distance(child.transform().position(), glm::vec3(5, 1, 0)), 0.0f, 1e-5f);

    scatter();
    QVTransformExtensions::ResetWorldTransform(child.transform());
    EXPECT_NEAR(glm::length(child.transform().position()), 0.0f, 1e-5f);
    // The parent stays turned by 90 degrees about y, so to face world +z the child's local
    // rotation has to undo that turn.
    EXPECT_NEAR(glm::length(child.transform().forward() - glm::vec3(0, 0, 1)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(child.transform().up() - glm::vec3(0, 1, 0)), 0.0f, 1e-5f);
    EXPECT_EQ(child.transform().localScale(), glm::vec3(1));
    EXPECT_EQ(child.transform().parent(), &parent.transform());
}

TEST(QvSpriteExtensions, DuplicatesCopyThePixelsIntoANewWholeTexturePicture) {
    Image image{2, 1, {1, 2, 3, 4, 5, 6, 7, 8}, "Icons/Two"};
    Image copy = QvTextureExtensions::Duplicate(image);
    EXPECT_EQ(copy.width, 2);
    EXPECT_EQ(copy.height, 1);
    EXPECT_EQ(copy.rgba, image.rgba);
    EXPECT_NE(copy.rgba.data(), image.rgba.data());

    auto shared = std::make_shared<const Image>(Image{4, 4, std::vector<std::uint8_t>(64, 9), "Icons/Sheet"});
    // A 2 by 2 cut from a 4 by 4 sheet. The duplicate takes the sheet's full 64 bytes, so neither
    // the cut's rect nor its corner pivot carries over.
    Sprite cut{shared, {1, 1, 2, 2}, {0, 0}};
    Sprite dup = QvSpriteExtensions::Duplicate(cut);
    ASSERT_TRUE(dup.texture);
    EXPECT_NE(dup.texture, shared);
    EXPECT_EQ(dup.texture->rgba, shared->rgba);
    EXPECT_EQ(dup.rect.x, 0);
    EXPECT_EQ(dup.rect.y, 0);
    EXPECT_EQ(dup.rect.width, 4);
    EXPECT_EQ(dup.rect.height, 4);
    EXPECT_EQ(dup.pivot, glm::vec2(0.5f, 0.5f));

    ScopedLogCapture log;
    EXPECT_FALSE(QvSpriteExtensions::Duplicate(Sprite{}).texture);
    // 2 by 2 pixels need 16 bytes, but the source holds 3. The copy still gets 16, so its buffer
    // agrees with its dimensions.
    Image broken = QvTextureExtensions::Duplicate(Image{2, 2, {1, 2, 3}, "Icons/Broken"});
    EXPECT_EQ(broken.rgba.size(), 16u);
    EXPECT_TRUE(log.Contains("Icons/Broken"));
    EXPECT_TRUE(log.Contains("no texture"));
}

}  // namespace
}  // namespace isle::test
