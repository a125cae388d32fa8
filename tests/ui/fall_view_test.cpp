#include <gtest/gtest.h>

#include "../flow/GameFixture.h"
#include "bots/Bot.h"
#include "characters/Cam.h"
#include "characters/Character.h"
#include "characters/Player.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/fx/ParticleSystem.h"
#include "ui/FallView.h"

namespace isle::test {
namespace {

GameObject* NameLabel(Character& c) {
    for (Transform* child : c.transform().children())
        if (child->gameObject().name() == "Label") return &child->gameObject();
    return nullptr;
}

// A figure going into the sea splashes once where it broke the surface and
// loses its name; the player's own fall leaves the camera over that spot
// until home gives it a fresh figure to follow.
TEST(FallView, ASplashWhereAFigureGoesInAndTheCameraStaysAboveTheWater) {
    GameFixture f(0, "assets");
    f.world.random().Seed(3);
    f.Frames(2);
    f.PressPlay();
    f.Frames(40);  // the opponents have joined the round
    FallView& view = *f.game().GetComponent<FallView>();
    const int before = view.splashes();

    Character& bot = *f.game().map()->Bots().at(0)->_Character();
    ASSERT_NE(NameLabel(bot), nullptr);
    bot.transform().SetPosition({30, -0.2f, 30});
    f.Frames(2);
    EXPECT_EQ(view.splashes(), before) << "a wading depth is no fall";
    bot.transform().SetPosition({30, -0.6f, 30});
    f.Frames(3);
    EXPECT_EQ(view.splashes(), before + 1);
    EXPECT_FALSE(NameLabel(bot)->activeSelf()) << "its name goes under with it";
    auto splashes = f.game().map()->gameObject().GetComponentsInChildren<ParticleSystem>();
    bool atTheSurface = false;
    for (ParticleSystem* p : splashes)
        atTheSurface |= p->gameObject().name() == "Splash" &&
                        glm::distance(p->transform().position(), glm::vec3(30, FallView::SEA_LEVEL, 30)) < 0.01f;
    EXPECT_TRUE(atTheSurface);
    f.Frames(3);
    EXPECT_EQ(view.splashes(), before + 1) << "one splash per fall";

    Cam& cam = *QVBehaviour::CAM;
    Character& figure = *QVBehaviour::PLAYER->_Character();
    figure.transform().SetPosition({-20, -0.6f, 5});
    f.Frames(2);
    ASSERT_NE(cam.virtualCamera->follow.get(), &figure.gameObject());
    ASSERT_TRUE(cam.virtualCamera->follow);
    EXPECT_EQ(cam.virtualCamera->follow->transform().position(), glm::vec3(-20, 0, 5)) << "the spot where it went in";
    EXPECT_FALSE(NameLabel(figure)->activeSelf());
    for (int i = 0; i < 600 && f.game().state() == States::Playing; ++i) f.Frames();
    ASSERT_EQ(f.game().state(), States::Lose);
    EXPECT_NE(cam.virtualCamera->follow.get(), &figure.gameObject()) << "still above the water on the lose screen";

    f.Frames(2);  // the lose menu wires its button at its first frame
    f.Press(f.game().menuLose->bRetry.get());
    f.Frames(3);
    ASSERT_EQ(f.game().state(), States::Home);
    Character& fresh = *QVBehaviour::PLAYER->_Character();
    EXPECT_EQ(cam.virtualCamera->follow.get(), &fresh.gameObject());
    EXPECT_TRUE(NameLabel(fresh)->activeSelf());
}

}  // namespace
}  // namespace isle::test
