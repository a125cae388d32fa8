#include <gtest/gtest.h>

#include "../flow/GameFixture.h"
#include "characters/Cam.h"
#include "characters/Character.h"
#include "characters/Player.h"
#include "characters/ShootController.h"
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
    f.Frames(5);
    EXPECT_FLOAT_EQ(shake.gain(), 0.75f);
    f.Frames(2);  // just past 0.1 s
    EXPECT_FLOAT_EQ(shake.gain(), 0);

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
    ShootController& aim = figure.gameObject().AddComponent<ShootController>();
    GameObject& indicator = f.world.CreateObject("Indicator", &figure.gameObject());
    aim.arrowRect = &indicator;
    aim.OnMove({1, 0}, e_Action::EXECUTING);
    EXPECT_TRUE(indicator.activeSelf());
    EXPECT_FLOAT_EQ(aim.indicatorSize().x, 750);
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

}  // namespace isle::test
