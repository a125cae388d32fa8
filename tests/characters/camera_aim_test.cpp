/*
 * Runs a whole game through GameFixture, frame by frame, and reads back what the camera and the
 * aim indicator made of it. The camera and the figure are reached through QVBehaviour's statics,
 * so the tests run two frames before using them, and those that need a round press play before
 * they take the figure. Stick input is handed straight to OnMove, without fingers or a joystick,
 * while shakes are started on Cam and read from the CameraShake beside it.
 */
#include <gtest/gtest.h>

#include "../flow/GameFixture.h"
#include "characters/AimIndicator.h"
#include "characters/Cam.h"
#include "characters/Character.h"
#include "characters/Player.h"
#include "characters/ShootController.h"
#include "platform/camera/Camera.h"
#include "platform/camera/VirtualCamera.h"

namespace isle::test {

TEST(CameraShake, ANewShakeReplacesTheRunningOneAndEndsOnScaledTime) {
    GameFixture f(0, "assets");
    f.Frames(2);
    Cam& cam = *QVBehaviour::CAM;
    CameraShake& shake = *cam.GetComponent<CameraShake>();
    EXPECT_EQ(cam.virtualCamera->follow.get(), &QVBehaviour::PLAYER->_Character()->gameObject());

    cam.CamShakeGiant();
    f.Frames(3);
    EXPECT_FLOAT_EQ(shake.gain(), 5);
    cam.CamShakeLight();  // cuts the giant one short
    EXPECT_FLOAT_EQ(shake.gain(), 0.75f);
    // A frame is 1/60 s: five of them make about 0.083 s, still inside the light shake's 0.1 s,
    // and the next two bring it to about 0.117 s.
    f.Frames(5);
    EXPECT_FLOAT_EQ(shake.gain(), 0.75f);
    f.Frames(2);  // just past 0.1 s
    EXPECT_FLOAT_EQ(shake.gain(), 0);

    // At a time scale of 0 sixty frames add no game time, so the heavy shake cannot run out and
    // its gain of 2 has to stand.
    f.world.time().timeScale = 0;
    cam.CamShakeHeavy();
    f.Frames(60);
    EXPECT_FLOAT_EQ(shake.gain(), 2) << "shakes run on game time";
    f.world.time().timeScale = 1;

    cam.CamShake(0, 3);  // no duration: it still ends, at the next frame
    f.Frames(1);
    EXPECT_FLOAT_EQ(shake.gain(), 0);
}

TEST(Aiming, TheIndicatorGrowsWithTheStickAndHidesOnRelease) {
    GameFixture f(0, "assets");
    f.Frames(2);
    f.PressPlay();
    Character& figure = *QVBehaviour::PLAYER->_Character();
    // This controller is added by hand and gets a bare object as its arrow, so the test covers
    // size, pose and visibility without the template's drawing parts.
    ShootController& aim = figure.gameObject().AddComponent<ShootController>();
    GameObject& indicator = f.world.CreateObject("Indicator", &figure.gameObject());
    aim.arrowRect = &indicator;
    aim.OnMove({1, 0}, e_Action::EXECUTING);
    EXPECT_TRUE(indicator.activeSelf());
    EXPECT_FLOAT_EQ(aim.indicatorSize().x, 750);
    // The indicator is 750 long per unit of stick, so 1.5 gives 1125; a clamp to 1 would leave it
    // at 750.
    aim.OnMove({1.5f, 0}, e_Action::EXECUTING);
    EXPECT_FLOAT_EQ(aim.indicatorSize().x, 1125) << "unclamped length";
    f.Frames(20);
    // Flat under the figure: the indicator's x along the aim (+x), z straight down.
    EXPECT_NEAR(indicator.transform().right().x, 1, 0.01);
    EXPECT_NEAR(indicator.transform().forward().y, -1, 0.01);
    EXPECT_GT(figure.transform().forward().x, 0.9f) << "the figure turns toward the aim";
    aim.OnMove({1.5f, 0}, e_Action::ENDED);
    EXPECT_FALSE(indicator.activeSelf());
    EXPECT_EQ(aim.pan(), glm::vec2(0));
}

TEST(Aiming, TheTemplatesIndicatorIsAnArrowAsLongAsThePullWithAHeadThatNeverSquashes) {
    GameFixture f(0, "assets");
    f.Frames(2);
    f.PressPlay();
    Character& figure = *QVBehaviour::PLAYER->_Character();
    ShootController& aim = *figure.GetComponent<ShootController>();
    ASSERT_NE(aim.arrowRect.get(), nullptr);
    AimIndicator* look = aim.arrowRect->GetComponent<AimIndicator>();
    ASSERT_NE(look, nullptr) << "the template's indicator has something to draw";
    ASSERT_TRUE(look->shaft && look->head);
    const float metre = look->unitsPerMetre;
    struct Case {
        glm::vec2 pull;
        float length;  // metres from the feet to the tip
    };
    // The first two pulls both have length 1, so a slanted pull must give the same arrow as a
    // straight one. The third gives 0.05 * 750 = 37.5, less than the head's breadth of 100, which
    // forces the head to shrink in length.
    for (const Case& c : {Case{{0, 1}, 750 / metre}, Case{{0.6f, 0.8f}, 750 / metre}, Case{{0.05f, 0}, 37.5f / metre}}) {
        aim.OnMove(c.pull, e_Action::EXECUTING);
        f.Frames(1);
        const Transform& head = look->head->transform();
        const Transform& shaft = look->shaft->transform();
        // The head's x position is its back edge and its x scale its length, so the sum is the
        // tip.
        EXPECT_NEAR(head.localPosition().x + head.localScale().x, c.length, 1e-4f) << c.pull.x << "," << c.pull.y;
        EXPECT_NEAR(head.localScale().y, 100 / metre, 1e-4f) << "as broad as the rect is high";
        EXPECT_LE(head.localScale().x, head.localScale().y) << "the point keeps its shape";
        // The shaft is shown only if the head leaves some length over; the 1e-3 keeps rounding
        // from counting as a shaft.
        EXPECT_EQ(look->shaft->activeSelf(), c.length > head.localScale().x + 1e-3f);
        if (look->shaft->activeSelf()) {
            // The shaft is centred on its position, so twice that x is its far end, which must
            // meet the back of the head.
            EXPECT_NEAR(shaft.localPosition().x * 2, head.localPosition().x, 1e-4f) << "the shaft runs from the feet";
        }
    }
    aim.OnMove({0, 0}, e_Action::ENDED);
    EXPECT_FALSE(aim.arrowRect->activeSelf());
}

TEST(RoundCamera, APortraitPhoneSeesWhoIsComingAheadAndToTheSides) {
    GameFixture f(0, "assets");
    f.Frames(2);
    f.PressPlay();
    f.Frames(90);  // the rig settles behind the figure
    const Camera& camera = *QVBehaviour::CAM->qvCamera;
    const glm::vec3 feet = QVBehaviour::PLAYER->_Character()->transform().position();
    const glm::vec2 screen{1080, 2340};
    auto seen = [&](glm::vec3 offset) {
        const glm::vec3 p = camera.WorldToScreenPoint(feet + offset, screen.x, screen.y);
        // The depth test comes first because a point behind the camera can still project to pixels
        // inside the screen.
        return p.z > 0 && p.x >= 0 && p.x <= screen.x && p.y >= 0 && p.y <= screen.y;
    };
    EXPECT_TRUE(seen({0, 0, 30})) << "30 m ahead";
    EXPECT_TRUE(seen({-12, 0, 25}) && seen({12, 0, 25})) << "12 m to each side, 25 m ahead";
    EXPECT_TRUE(seen({-5, 0, 0}) && seen({5, 0, 0})) << "5 m to each side of the figure";
    EXPECT_TRUE(seen({0, 0, -4})) << "a little behind it";
    // The figure stands in the lower half, clear of the thumbs at the bottom.
    const glm::vec3 at = camera.WorldToScreenPoint(feet, screen.x, screen.y);
    // Screen y counts up from the bottom, so on this 2340 px screen the feet must lie between 468
    // and 1170.
    EXPECT_GT(at.y, screen.y * 0.2f);
    EXPECT_LT(at.y, screen.y * 0.5f);
}

}  // namespace isle::test
