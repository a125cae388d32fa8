/*
 * Puts a bear on flat ground and watches its state step by step: walking between points, being
 * struck by an arrow, and charging characters until none is left. BearWorld builds the scene and
 * runs one frame, then a test adds figures if it needs prey and calls Shoot to provoke the bear.
 * Loop limits are written as 50 frames to the second, so 50 * 90 means 90 s.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "../combat/CombatWorld.h"
#include "wildlife/Bear.h"

namespace isle::test {
namespace {

// A bear from the shipped template with roaming points (relative to it) on a
// wide slab of ground.
struct BearWorld : CombatWorld {
    Bear* bear = nullptr;
    std::vector<GameObject*> points;

    explicit BearWorld(std::vector<glm::vec3> roaming = {}) {
        Floor(-16, 16, -16, 16);
        GameObject* o = world.Instantiate(*world.resources().LoadTemplate("Wildlife/Bear"), glm::vec3(0),
                                          glm::quat(1, 0, 0, 0), nullptr);
        bear = o->GetComponent<Bear>();
        // The points hang under the bear, which stands unturned at the origin, so their local
        // offsets are also their world positions at the start.
        GameObject& parent = world.CreateObject("Points", o);
        for (size_t i = 0; i < roaming.size(); ++i) {
            GameObject& p = world.CreateObject("Point_" + std::to_string(i), &parent);
            p.transform().SetLocalPosition(roaming[i]);
            points.push_back(&p);
        }
        // Comes last so that every point exists when the bear starts.
        Frames(1);
    }
    // An arrow from nobody, flying at the bear from 3 units south.
    void Shoot() { MakeArrow(ArrowType::Wood, bear->transform().position() + glm::vec3(0, 0.8f, -3)); }
    // Drops the height, so distances compare places on the ground only.
    glm::vec3 Flat(glm::vec3 v) { return {v.x, 0, v.z}; }
};

TEST(Bear, RoamsItsPointsNeverPickingTheOneItJustReached) {
    BearWorld w({{5, 0, 0}, {0, 0, 5}, {-5, 0, 0}});
    std::map<GameObject*, glm::vec3> placed;
    for (GameObject* p : w.points) placed[p] = p->transform().position();
    std::vector<GameObject*> visits;
    for (int i = 0; i < 50 * 90; ++i) {
        w.Frames(1);
        GameObject* last = w.bear->_lastPos.get();
        if (last && (visits.empty() || visits.back() != last)) visits.push_back(last);
        // Position is checked only between walks, since on the way the bear is rightly far from
        // any point.
        if (!visits.empty() && !w.bear->walking()) {
            float off = glm::distance(w.Flat(w.bear->transform().position()), w.Flat(placed[visits.back()]));
            EXPECT_LT(off, 0.05f) << "between walks it stands at the point it went to";
        }
    }
    EXPECT_GE(visits.size(), 6u);
    for (size_t i = 1; i < visits.size(); ++i) EXPECT_NE(visits[i], visits[i - 1]);
    for (auto& [point, at] : placed)
        EXPECT_LT(glm::distance(point->transform().position(), at), 1e-4f) << "the points no longer follow the bear";
}

TEST(Bear, AWalkTakesItsTravelTimePerUnitOfDistance) {
    // Both points lie 6 units from the start, so the first walk has the same length whichever is
    // picked: 12 s at 2 s a unit.
    BearWorld w({{6, 0, 0}, {-6, 0, 0}});
    double began = -1, ended = -1;
    for (int i = 0; i < 50 * 25 && ended < 0; ++i) {
        // The state before and after a single frame is compared to catch the frame where a walk
        // begins or ends. The -1 values mean not seen yet, and the asserts below fail on them.
        bool was = w.bear->walking();
        w.Frames(1);
        if (!was && w.bear->walking()) began = w.Now();
        if (was && !w.bear->walking()) ended = w.Now();
    }
    ASSERT_GE(began, 1.0 - 1e-6) << "it waits at least a second first";
    ASSERT_GT(ended, 0);
    EXPECT_NEAR(ended - began, 6 * 2.0, 0.05) << "6 units at 2 s a unit";
}

TEST(Bear, AnArrowWithNobodyNearShovesItAndItCalmsAtOnce) {
    BearWorld w({{4, 0, 0}, {-4, 0, 0}});
    w.Shoot();
    bool shoved = false;
    for (int i = 0; i < 20 && !shoved; ++i) {
        w.Frames(1);
        // The arrow comes from the south, so its push shows as speed along +z.
        shoved = w.bear->rb()->velocity().z > 0.5f;
        EXPECT_FALSE(w.bear->angry()) << "nobody within range: calm again in the same step";
    }
    EXPECT_TRUE(shoved) << "the arrow's push along its flight";
    EXPECT_EQ(w.ArrowsLeft(), 0u) << "the bear takes the arrow";
    bool roams = false;
    for (int i = 0; i < 50 * 7 && !roams; ++i) {
        w.Frames(1);
        roams = w.bear->walking();
    }
    EXPECT_TRUE(roams) << "and roams again within the pause";
}

TEST(Bear, ChargesTheNearestCharacterAndRamsIt) {
    BearWorld w;
    // This figure is about 9 units away against 6 for the other, yet is created first, so choosing
    // by order of creation instead of distance would fail the test.
    Character& far = w.Figure({3, 0, 8.5f});
    Character& near = w.Figure({-6, 0, 0}, 90);
    w.Frames(1);
    int rams = 0;
    near.OnKnockback.Add([&](float) { ++rams; });
    w.Shoot();
    w.Frames(8);
    ASSERT_TRUE(w.bear->angry());
    EXPECT_EQ(w.bear->target.get(), &near);
    w.Frames(10);
    glm::vec3 v = w.bear->rb()->velocity();
    EXPECT_NEAR(glm::length(w.Flat(v)), 3, 0.1f);
    EXPECT_LT(v.x, -2.9f) << "straight at its prey";
    // Four seconds at 3 units a second cover 12 units, twice the distance to the prey. The loop
    // stops at the first ram, so the stun is read right after it.
    for (int i = 0; i < 50 * 4 && rams == 0; ++i) w.Frames(1);
    ASSERT_EQ(rams, 1);
    EXPECT_EQ(w.bear->_speedRun, 0) << "stunned by its own ram";
    EXPECT_FALSE(near.LastHit);
    // Just over a second later the stun must have worn off and the base speed be back.
    w.Seconds(1.1f);
    EXPECT_EQ(w.bear->_speedRun, w.bear->speedRunBase());
    EXPECT_EQ(w.bear->target.get(), &near) << "it keeps its prey";
    (void)far;
}

TEST(Bear, TiesGoToTheEarlierCharacterAndItCalmsOnlyWhenItsPreyIsGone) {
    BearWorld w;
    Character& first = w.Figure({5, 0, 0}, -90);
    Character& second = w.Figure({-5, 0, 0}, 90);
    first.rb->SetKinematic(true);  // held in place, so the distances stay equal
    second.rb->SetKinematic(true);
    w.Frames(1);
    w.Shoot();
    w.Frames(8);
    ASSERT_TRUE(w.bear->angry());
    // Both stand 5 units away, so only the order of creation decides.
    EXPECT_EQ(w.bear->target.get(), &first);
    w.world.Destroy(&first.gameObject());
    // The bear gets 1.1 s to choose again. It must then have the new prey and still be angry, as
    // losing one target is no reason to calm down while another is left.
    w.Seconds(1.1f);
    EXPECT_EQ(w.bear->target.get(), &second) << "the next choice finds the other one";
    EXPECT_TRUE(w.bear->angry());
    w.world.Destroy(&second.gameObject());
    w.Seconds(1.1f);
    EXPECT_FALSE(w.bear->angry()) << "no prey left: it calms down";
}

}  // namespace
}  // namespace isle::test
