/*
 * Pins down the conventions of Transform and the guarantees of Random. The transform tests build
 * small hierarchies in a World of their own and check axis directions, reparenting, world
 * placement below moving ancestors, and the version number that tells readers whether anything
 * moved. The random tests check the bounds of integer and float ranges and that equal seeds give
 * equal sequences.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "platform/core/Random.h"
#include "platform/core/World.h"

namespace isle {

// Compares each axis separately, so a failure shows which one is off. The tolerance absorbs float
// rounding from the rotation maths.
static void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(TransformSpace, YawTurnsForwardTowardsTheRightAndEulerRoundTrips) {
    // Forward is +z. A yaw of 90 degrees turns it to +x, and in the next check a pitch of 90 turns
    // it straight down.
    ExpectNear(Transform::EulerToQuat({0, 90, 0}) * glm::vec3(0, 0, 1), {1, 0, 0});
    ExpectNear(Transform::EulerToQuat({90, 0, 0}) * glm::vec3(0, 0, 1), {0, -1, 0});
    // The angles themselves are compared, not the rotations, so 350 has to come back as 350; an
    // equivalent -10 would fail.
    for (glm::vec3 e : {glm::vec3(10, 20, 30), glm::vec3(350, 135, 5), glm::vec3(0, 270, 0)})
        ExpectNear(Transform::QuatToEuler(Transform::EulerToQuat(e)), e);
    ExpectNear(Transform::LookRotation({1, 0, 0}) * glm::vec3(0, 0, 1), {1, 0, 0});
}

TEST(TransformSpace, ReparentingKeepsOrResetsTheWorldPlacement) {
    World world;
    GameObject& a = world.CreateObject("a");
    GameObject& b = world.CreateObject("b");
    a.transform().SetPosition({10, 0, 0});
    a.transform().SetEulerAngles({0, 90, 0});
    b.transform().SetPosition({0, 0, 5});
    // With true, the local values are recomputed so that b stays where it was in the world,
    // although its new parent is moved and turned.
    b.transform().SetParent(&a.transform(), true);
    ExpectNear(b.transform().position(), {0, 0, 5});
    ExpectNear(b.transform().forward(), {0, 0, 1});

    GameObject& c = world.CreateObject("c");
    c.transform().SetLocalPosition({0, 0, 1});
    // With false, the local position is kept and reinterpreted under a: (0, 0, 1) turned by 90
    // degrees of yaw is (1, 0, 0), plus a's (10, 0, 0) gives (11, 0, 0).
    c.transform().SetParent(&a.transform(), false);
    ExpectNear(c.transform().position(), {11, 0, 0});  // a's forward is +x
    ExpectNear(a.transform().right(), {0, 0, -1});

    b.transform().SetParent(nullptr, true);
    ExpectNear(b.transform().position(), {0, 0, 5});
    // c is already a child of a, so this would close a loop; a must remain a root.
    a.transform().SetParent(&c.transform());  // a cycle: refused
    EXPECT_EQ(a.transform().parent(), nullptr);
}

// Placing in world space goes through the parent's inverse, which is kept
// between placements: it must follow the parent, and the parent's own
// ancestors, every time they move.
TEST(TransformSpace, WorldPlacementFollowsEveryMoveAbove) {
    World world;
    GameObject& top = world.CreateObject("top");
    GameObject& mid = world.CreateObject("mid", &top);
    GameObject& leaf = world.CreateObject("leaf", &mid);
    const glm::vec3 spot{1, 2, 3};
    // The moves build on one another. The first does nothing and sets a baseline; the others
    // change the direct parent, then the ancestor above it, then the parent's scale, and finally
    // cut the link to the ancestor.
    const std::function<void()> moves[] = {
        [] {},
        [&] { mid.transform().SetLocalPosition({5, 0, 0}); },
        [&] { top.transform().SetLocalPosition({0, -4, 0}); },
        [&] { top.transform().SetEulerAngles({0, 90, 0}); },
        [&] { mid.transform().SetLocalScale({2, 2, 2}); },
        [&] { mid.transform().SetParent(nullptr, false); },
    };
    for (const auto& move : moves) {
        move();
        // The same world spot is asked for after each move, so the local position has to change to
        // make up for it. An inverse left over from before the move would put the leaf elsewhere.
        leaf.transform().SetPosition(spot);
        ExpectNear(leaf.transform().position(), spot);
        ExpectNear(mid.transform().InverseTransformPoint(spot), leaf.transform().localPosition());
    }
}

// A body at rest is written its unchanged pose every physics step; its
// subtree must not count that as a move (readers skip work by the version).
TEST(TransformSpace, RewritingTheSamePlacementMovesNothingBelow) {
    World world;
    GameObject& body = world.CreateObject("body");
    GameObject& part = world.CreateObject("part", &body);
    const glm::quat turn = Transform::EulerToQuat({0, 30, 0});
    body.transform().SetPositionAndRotation({1, 2, 3}, turn);
    part.transform().SetLocalPosition({0, 1, 0});
    const glm::vec3 at = part.transform().position();
    // Taken once everything is in place; the three writes that follow repeat values already set
    // and must leave it alone.
    const uint32_t version = part.transform().worldVersion();
    body.transform().SetPositionAndRotation({1, 2, 3}, turn);
    body.transform().SetLocalScale(glm::vec3(1));
    part.transform().SetLocalPosition({0, 1, 0});
    EXPECT_EQ(part.transform().worldVersion(), version);
    // The counterpart: a real move must change the version, otherwise a number that never changes
    // would pass the check above.
    body.transform().SetPosition({1, 2, 4});
    EXPECT_NE(part.transform().worldVersion(), version);
    ExpectNear(part.transform().position(), at + glm::vec3(0, 0, 1));
}

TEST(TransformSpace, ChildOrderAndActivityFollowTheParent) {
    World world;
    GameObject& p = world.CreateObject("p");
    GameObject& c1 = world.CreateObject("c1", &p);
    GameObject& c2 = world.CreateObject("c2", &p);
    // c2 was created second, so finding it first shows that the index reorders the children.
    c2.transform().SetSiblingIndex(0);
    EXPECT_EQ(p.transform().GetChild(0), &c2.transform());
    p.SetActive(false);
    // An object's own flag is untouched by its parent; only the combined state in the hierarchy
    // turns false.
    EXPECT_TRUE(c1.activeSelf());
    EXPECT_FALSE(c1.activeInHierarchy());
    GameObject& other = world.CreateObject("other");
    // Moving under an active parent makes c1 active again without a call to SetActive on it.
    c1.transform().SetParent(&other.transform());
    EXPECT_TRUE(c1.activeInHierarchy());
}

TEST(RandomNumbers, IntegerRangesExcludeTheUpperBoundAndSeedsReplay) {
    Random r(42);
    std::set<int> seen;
    // With 2000 draws over three values, missing one is practically impossible, and the fixed seed
    // makes each run repeat the same draws. 5 must not appear.
    for (int i = 0; i < 2000; ++i) seen.insert(r.Range(2, 5));
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4}));
    // An empty range gives its lower bound.
    EXPECT_EQ(r.Range(3, 3), 3);
    // Starting from the opposite ends lets the draws pull lo down and hi up; the checks after the
    // loop then show that they spread over nearly the whole range.
    float lo = 1, hi = 0;
    for (int i = 0; i < 2000; ++i) {
        float f = r.Range(0.0f, 1.0f);
        lo = std::min(lo, f);
        hi = std::max(hi, f);
        ASSERT_GE(f, 0.0f);
        // Unlike the integer range, the float range may include its upper bound.
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_LT(lo, 0.01f);
    EXPECT_GT(hi, 0.99f);
    Random a(7), b(7);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.Next(), b.Next());
}

}  // namespace isle
