/*
 * Checks the searches, timed routines, turning and material switch of QVTool in a small scene made
 * afresh for each test. The searches are given objects at hand-picked distances, with a nearer
 * decoy where a filter is tested. The routines and Turn take their step from the length of the
 * world's last frame, so a test has to run a frame of known length before it starts them.
 */
#include <gtest/gtest.h>

#include "foundation/QVTool.h"
#include "platform/bodies/Collider.h"
#include "platform/core/World.h"
#include "platform/view/MeshRenderer.h"

namespace isle::test {

struct Marker : Component {
    ISLE_COMPONENT(Marker)
};

struct ToolScene {
    World world;
    ToolScene() { world.Frame(0); }
    // The world searches reach an object through its collider, so passing false keeps it out of
    // them; the small radius keeps distances close to those between the positions.
    GameObject& Thing(const char* name, glm::vec3 p, const char* tag = "Breakable", bool collider = true) {
        GameObject& o = world.CreateObject(name);
        o.SetTag(tag);
        o.transform().SetPosition(p);
        if (collider) o.AddComponent<SphereCollider>().radius = 0.1f;
        return o;
    }
};

TEST(QVToolSearch, TiesGoToTheFirstMetAndIgnoredEntriesAreSkipped) {
    ToolScene s;
    GameObject& a = s.Thing("a", {1, 0, 0});
    GameObject& b = s.Thing("b", {-1, 0, 0});
    s.Thing("untagged", {0.5f, 0, 0}, "Untagged");
    EXPECT_EQ(QVTool::FindClosestTransform(s.world, "Breakable", {0, 0, 0}, 5), &a) << "equal distance: first met";
    Marker& ma = a.AddComponent<Marker>();
    Marker& mb = b.AddComponent<Marker>();
    // mb comes first although a was created first: both lie at distance 1, and the tie goes by the
    // list's order.
    std::vector<Ref<Marker>> list{&mb, &ma};
    EXPECT_EQ(QVTool::GetClosestComponent(list, glm::vec3(0), static_cast<Marker*>(nullptr)), &mb);
    std::vector<Ref<Marker>> only{&ma};
    EXPECT_EQ(QVTool::GetClosestComponent(only, glm::vec3(0), &ma), nullptr);
}

TEST(QVToolSearch, ForwardTargetsKeepAbeamAndRejectBehind) {
    ToolScene s;
    GameObject& self = s.Thing("self", {0, 0, 0}, "Self", false);
    GameObject& side = s.Thing("side", {2, 0, 0}, "Player");
    s.Thing("behind", {0, 0, -0.5f}, "Player");
    EXPECT_EQ(QVTool::FindNearestForwardTarget("Player", self.transform(), 5), &side);
    // At 90 degrees to the side the forward part is zero and the target above was kept. Here it is
    // -0.01, about 0.6 degrees past abeam, which is enough to be rejected.
    s.Thing("slightlyBehind", {1, 0, -0.01f}, "Enemy");
    EXPECT_EQ(QVTool::FindNearestForwardTarget("Enemy", self.transform(), 5), nullptr);
}

TEST(QVToolSearch, ComponentsCountOnlyOnTheCollidersOwnObject) {
    ToolScene s;
    GameObject& parent = s.Thing("parent", {3, 0, 0}, "Untagged", false);
    parent.AddComponent<Marker>();
    GameObject& child = s.world.CreateObject("child", &parent);
    child.AddComponent<SphereCollider>();
    // The child has the collider but the Marker sits on its parent, so nothing is found: the
    // search does not climb the hierarchy.
    EXPECT_EQ(QVTool::FindClosestComponent<Marker>(s.world, glm::vec3(0), 10), nullptr);
    GameObject& direct = s.Thing("direct", {4, 0, 0});
    Marker& m = direct.AddComponent<Marker>();
    EXPECT_EQ(QVTool::FindClosestComponent<Marker>(s.world, glm::vec3(0), 10), &m);
    EXPECT_EQ(QVTool::GetChildObjects(parent.transform()), (std::vector<GameObject*>{&child}));
}

TEST(QVToolRoutines, ValuesMoveAFixedAmountPerFrameAndEndExactlyOnTarget) {
    ToolScene s;
    Marker& runner = s.world.CreateObject("runner").AddComponent<Marker>();
    std::vector<float> up, down, none;
    s.world.Frame(0.05f);  // so that the first step sees a 20 fps frame
    // A step is range times frame time over duration: 10 * 0.05 / 1 = 0.5, so 20 steps cover the
    // range. The third routine lasts 0 seconds and doesn't call its setter at all.
    runner.StartRoutine(QVTool::MoveValue(s.world, [&](float v) { up.push_back(v); }, 0, 10, 1));
    runner.StartRoutine(QVTool::MoveValue(s.world, [&](float v) { down.push_back(v); }, 10, 0, 1));
    runner.StartRoutine(QVTool::MoveValue(s.world, [&](float v) { none.push_back(v); }, 0, 10, 0));
    for (int i = 0; i < 30; ++i) s.world.Frame(0.05f);
    ASSERT_GE(up.size(), 20u);
    EXPECT_FLOAT_EQ(up[0], 0.5f);
    EXPECT_FLOAT_EQ(up[1], 1.0f);
    EXPECT_FLOAT_EQ(up.back(), 10.0f);
    EXPECT_FLOAT_EQ(down[0], 9.5f);
    EXPECT_FLOAT_EQ(down.back(), 0.0f);
    EXPECT_TRUE(none.empty());
}

TEST(QVToolRoutines, TurnIsCappedBySpeedTimesFrameTime) {
    ToolScene s;
    GameObject& o = s.world.CreateObject("o");
    s.world.Frame(1.0f / 30);
    QVTool::Turn(o.transform(), {10, 0, 0}, 90);
    EXPECT_NEAR(o.transform().eulerAngles().y, 3.0f, 1e-3);
    // The cap is 90 / 30 = 3 degrees a call, and no frame passes in between. 40 calls could turn
    // 120 degrees, but only 87 are left to the target.
    for (int i = 0; i < 40; ++i) QVTool::Turn(o.transform(), {10, 0, 0}, 90);
    EXPECT_NEAR(o.transform().eulerAngles().y, 90.0f, 1e-3) << "never overshoots";
    QVTool::Turn(o.transform(), o.transform().position(), 90);  // nowhere to look: no turn
    EXPECT_NEAR(o.transform().eulerAngles().y, 90.0f, 1e-3);
}

TEST(QVToolMaterials, SeeThroughSwitchMakesTheRenderersOwnMaterialsTransparent) {
    ToolScene s;
    GameObject& a = s.world.CreateObject("a");
    GameObject& b = s.world.CreateObject("b");
    MeshRenderer& ra = a.AddComponent<MeshRenderer>();
    MeshRenderer& rb = b.AddComponent<MeshRenderer>();
    ra.SetColor({1, 0, 0, 1});
    rb.SetColor({1, 0, 0, 1});
    QVTool::SetRendererColor(ra, {1, 1, 1, 0.5f});
    EXPECT_TRUE(ra.transparent());
    EXPECT_FLOAT_EQ(ra.color().a, 0.5f);
    // The fallback is 1, so reading 0 proves that depth writing was really switched off.
    EXPECT_EQ(ra.material().GetInt("_ZWrite", 1), 0);
    EXPECT_TRUE(ra.material().IsKeywordEnabled("_ALPHABLEND_ON"));
    EXPECT_FALSE(rb.transparent()) << "another object's material is its own";
    EXPECT_FLOAT_EQ(rb.color().a, 1);
}

}  // namespace isle::test
