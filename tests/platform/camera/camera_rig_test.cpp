#include <gtest/gtest.h>

#include <cmath>

#include "platform/WorldFixture.h"
#include "platform/camera/Camera.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"

namespace isle::test {
namespace {

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// A rendering camera with a brain, a target, and virtual cameras on demand.
struct RigFixture : WorldFixture {
    GameObject& cameraObject = world.CreateObject("Main Camera");
    Camera& camera = cameraObject.AddComponent<Camera>();
    CameraBrain& brain = cameraObject.AddComponent<CameraBrain>();
    GameObject& target = world.CreateObject("Figure");

    explicit RigFixture(float step = 1.0f / 60.0f) {
        frameStep = step;
        Frames(1);  // the first frame has no game time
    }
    VirtualCamera& Rig(const char* name, glm::vec3 damping, int priority = 10) {
        GameObject& o = world.CreateObject(name);
        auto& v = o.AddComponent<VirtualCamera>();
        v.follow = &target;
        v.followOffset = {0, 8, -6};
        v.damping = damping;
        v.priority = priority;
        return v;
    }
};

TEST(CameraRig, WithoutDampingTheCameraSitsExactlyOnTargetPlusOffset) {
    RigFixture f;
    VirtualCamera& rig = f.Rig("Rig", glm::vec3(0));
    for (int i = 0; i < 10; ++i) {
        f.target.transform().SetPosition({float(i), 0, 2.0f * float(i)});
        f.Frames(1);
        ExpectNear(f.brain.position(), f.target.transform().position() + glm::vec3(0, 8, -6));
    }
    // In the target's yaw: turning the figure swings the camera behind it.
    rig.followSpace = FollowSpace::TargetYaw;
    f.target.transform().SetEulerAngles({20, 90, 0});
    f.Frames(1);
    ExpectNear(f.brain.position(), f.target.transform().position() + glm::vec3(-6, 8, 0));
}

TEST(CameraRig, DampingConvergesPerAxisAtTheSamePaceWhateverTheFrameRate) {
    // The gap shrinks to 1% in the damping time: after t seconds 0.01^(t / d) of it is left.
    auto left = [](float t, float d) { return 10 * std::pow(0.01f, t / d); };
    auto run = [&](float step) {
        RigFixture f(step);
        f.Rig("Rig", {0, 0.5f, 0.5f});  // x rigid, y and z damped
        f.Frames(1);                     // enabled: lands on the goal at once
        ExpectNear(f.brain.position(), {0, 8, -6});
        f.target.transform().SetPosition({10, 10, 10});
        f.Seconds(0.2f);
        glm::vec3 mid = f.brain.position();
        EXPECT_NEAR(mid.x, 10, 1e-4f);
        EXPECT_NEAR(18 - mid.y, left(0.2f, 0.5f), 1e-3f);
        f.Seconds(0.3f);
        glm::vec3 end = f.brain.position();
        EXPECT_NEAR(18 - end.y, 0.1f, 1e-3f);
        EXPECT_NEAR(4 - end.z, 0.1f, 1e-3f);
        f.Seconds(2);
        ExpectNear(f.brain.position(), {10, 18, 4}, 1e-3f);
        return mid;
    };
    ExpectNear(run(1.0f / 30.0f), run(1.0f / 120.0f), 1e-3f);
}

TEST(CameraRig, LookAtTurnsTheCameraToTheTarget) {
    RigFixture f;
    VirtualCamera& rig = f.Rig("Rig", glm::vec3(0));
    rig.lookAt = &f.target;
    rig.lookAtDamping = 0.3f;
    f.Frames(1);
    glm::vec3 toTarget = glm::normalize(f.target.transform().position() - f.brain.position());
    EXPECT_NEAR(glm::dot(f.cameraObject.transform().forward(), toTarget), 1, 1e-5f);

    rig.followOffset = {8, 8, 0};  // swing round to the side: the aim follows, damped
    f.Frames(1);
    toTarget = glm::normalize(f.target.transform().position() - f.brain.position());
    EXPECT_LT(glm::dot(f.cameraObject.transform().forward(), toTarget), 0.99f);
    f.Seconds(1);
    EXPECT_NEAR(glm::dot(f.cameraObject.transform().forward(), toTarget), 1, 1e-4f);
}

TEST(CameraRig, NoiseGainZeroIsStillAndTheShakeReplaysWithTheSameSeed) {
    auto run = [](uint64_t seed, std::vector<glm::vec3>* path) {
        RigFixture f;
        f.world.effectsRandom().Seed(seed);
        VirtualCamera& rig = f.Rig("Rig", glm::vec3(0));
        f.target.transform().SetPosition({3, 0, 3});
        f.Frames(1);
        glm::vec3 still = f.brain.position();
        glm::quat stillRotation = f.cameraObject.transform().rotation();
        f.Frames(30);
        EXPECT_EQ(f.brain.position(), still);  // the default gain is 0
        EXPECT_EQ(f.cameraObject.transform().rotation(), stillRotation);

        rig.noise.amplitudeGain = 2;
        float largest = 0;
        for (int i = 0; i < 60; ++i) {
            f.Frames(1);
            path->push_back(f.brain.position());
            largest = std::max(largest, glm::length(f.brain.position() - still));
        }
        EXPECT_GT(largest, 0.02f);
        EXPECT_LT(largest, 2 * 0.2f);  // within the gain times the profile's amplitudes
        EXPECT_EQ(rig.transform().position(), still);  // the shake is never damped into the rig

        rig.noise.amplitudeGain = 0;
        f.Frames(1);
        EXPECT_EQ(f.brain.position(), still);
        EXPECT_EQ(f.cameraObject.transform().rotation(), stillRotation);
    };
    std::vector<glm::vec3> a, b, c;
    run(11, &a);
    run(11, &b);
    run(12, &c);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST(CameraRig, TheBrainFollowsTheActiveRigWithTheHighestPriority) {
    RigFixture f;
    VirtualCamera& low = f.Rig("Low", glm::vec3(0), 10);
    low.followOffset = {0, 5, 0};
    VirtualCamera& high = f.Rig("High", glm::vec3(0), 20);
    high.followOffset = {0, 9, 0};
    high.fieldOfView = 40;
    f.Frames(1);
    EXPECT_EQ(f.brain.liveCamera(), &high);
    ExpectNear(f.brain.position(), {0, 9, 0});
    EXPECT_EQ(f.camera.fieldOfView, 40);

    high.gameObject().SetActive(false);
    f.Frames(1);
    EXPECT_EQ(f.brain.liveCamera(), &low);
    ExpectNear(f.brain.position(), {0, 5, 0});

    // Among equal priorities the one enabled last wins.
    VirtualCamera& later = f.Rig("Later", glm::vec3(0), 10);
    later.followOffset = {0, 7, 0};
    f.Frames(1);
    EXPECT_EQ(f.brain.liveCamera(), &later);
    ExpectNear(f.brain.position(), {0, 7, 0});
}

TEST(CameraRig, TheRenderedCameraIsTheActiveOneWithTheHighestDepth) {
    RigFixture f;
    GameObject& homeObject = f.world.CreateObject("Home Camera");
    Camera& home = homeObject.AddComponent<Camera>();
    home.depth = 1;
    homeObject.SetActive(false);
    EXPECT_EQ(Camera::Current(f.world), &f.camera);
    homeObject.SetActive(true);  // the home menu shows its own view
    EXPECT_EQ(Camera::Current(f.world), &home);
    homeObject.SetActive(false);
    EXPECT_EQ(Camera::Current(f.world), &f.camera);
    f.cameraObject.SetActive(false);
    EXPECT_EQ(Camera::Current(f.world), nullptr);

    // Left-handed: looking along +z, +x is on the right of the picture and +y at the top.
    glm::vec3 ahead = home.WorldToScreenPoint({0, 0, 10}, 1000, 2000);
    ExpectNear(ahead, {500, 1000, 10}, 1e-2f);
    glm::vec3 rightUp = home.WorldToScreenPoint({1, 1, 10}, 1000, 2000);
    EXPECT_GT(rightUp.x, 500);
    EXPECT_GT(rightUp.y, 1000);
    EXPECT_LT(home.WorldToScreenPoint({0, 0, -5}, 1000, 2000).z, 0);
}

}  // namespace
}  // namespace isle::test
