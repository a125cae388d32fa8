#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <initializer_list>

#include "platform/WorldFixture.h"
#include "platform/anim/AnimationEventReceiver.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"

namespace isle::test {
namespace {

float DegreesBetween(const glm::quat& a, const glm::quat& b) {
    float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
    return glm::degrees(2 * std::acos(d));
}

// A blocky figure: a root with an animator of `kind` and the named parts as
// children (legs under the body, like the templates). No "Bow": a missing
// part must simply be skipped.
struct AnimFixture : WorldFixture {
    GameObject& root;
    Animator& anim;
    explicit AnimFixture(const char* kind = "Figure",
                         std::initializer_list<const char*> parts = {"Head", "ArmL", "ArmR", "LegL", "LegR"})
        : root(world.CreateObject("Figure")), anim(AddAnimator(root, kind)) {
        GameObject& body = world.CreateObject("Body", &root);
        body.transform().SetLocalPosition({0, 1, 0});
        for (const char* p : parts) world.CreateObject(p, &body).transform().SetLocalPosition({0, 0.5f, 0});
        Frames(1);  // the first frame has no game time
    }
    static Animator& AddAnimator(GameObject& o, const char* kind) {
        auto a = std::make_unique<Animator>();
        a->controllerName = kind;
        return static_cast<Animator&>(o.AddComponent(std::move(a)));
    }
    Transform& Part(const char* name) {
        struct Find {
            static Transform* In(Transform& t, std::string_view n) {
                if (t.gameObject().name() == n) return &t;
                for (Transform* c : t.children())
                    if (Transform* f = In(*c, n)) return f;
                return nullptr;
            }
        };
        return *Find::In(root.transform(), name);
    }
    std::string State() const { return std::string(anim.currentStateName()); }
};

// Footsteps expected after `cycles` of walking: one at 0.25 and one at 0.75 of each cycle.
int StepsWithin(float cycles) {
    float whole = std::floor(cycles), part = cycles - whole;
    return int(whole) * 2 + (part >= 0.25f) + (part >= 0.75f);
}

TEST(Animator, BoolsSwitchLoopsAndTriggersFireOneShotsOnceThenExitToTheDefaultState) {
    AnimFixture f;
    EXPECT_EQ(f.State(), "Idle");

    f.anim.SetBool("Walk", true);
    f.Frames(1);
    EXPECT_EQ(f.State(), "Walk");
    EXPECT_TRUE(f.anim.GetBool("Walk"));
    f.anim.SetBool("Walk", false);
    f.Frames(1);
    EXPECT_EQ(f.State(), "Idle");

    // A trigger is consumed by the one transition that takes it; the
    // one-shot then returns to the default state by its exit time and stays.
    f.anim.SetTrigger("Mine");
    EXPECT_TRUE(f.anim.IsTriggerSet("Mine"));
    f.Frames(1);
    EXPECT_EQ(f.State(), "Mine");
    EXPECT_FALSE(f.anim.IsTriggerSet("Mine"));
    f.Seconds(0.45f);
    EXPECT_EQ(f.State(), "Mine");
    f.Seconds(0.1f);  // the 0.5 s swing is over
    EXPECT_EQ(f.State(), "Idle");
    f.Seconds(2);
    EXPECT_EQ(f.State(), "Idle");

    // Walking while a swing plays: the swing finishes, exits to Idle, and the
    // bool that still holds takes the figure straight on to Walk.
    f.anim.SetBool("Walk", true);
    f.anim.SetTrigger("Mine");
    f.Frames(1);
    EXPECT_EQ(f.State(), "Mine");
    f.Seconds(0.6f);
    EXPECT_EQ(f.State(), "Walk");

    // A trigger reset before the pass is never seen.
    f.anim.SetTrigger("Build");
    f.anim.ResetTrigger("Build");
    f.Frames(1);
    EXPECT_EQ(f.State(), "Walk");

    // The bow: raised and held until the shot, which exits back to Idle and on to Walk.
    f.anim.SetTrigger("Bow");
    f.Seconds(1);
    EXPECT_EQ(f.State(), "BowAim");
    f.anim.SetTrigger("BowShot");
    f.Frames(1);
    EXPECT_EQ(f.State(), "BowShot");
    f.Seconds(0.5f);
    EXPECT_EQ(f.State(), "Walk");
}

TEST(Animator, UnknownOrMistypedParametersAreLoggedOncePerNameAndIgnored) {
    AnimFixture f;
    ScopedLogCapture capture;
    f.anim.SetBool("Jump", true);
    f.anim.SetBool("Jump", true);
    f.anim.SetTrigger("Jump");
    EXPECT_FALSE(f.anim.GetBool("Jump"));
    f.anim.SetBool("Mine", true);  // a trigger, not a bool
    f.Frames(2);
    EXPECT_EQ(capture.Count("'Jump'"), 1u);
    EXPECT_EQ(capture.Count("'Mine'"), 1u);
    EXPECT_TRUE(capture.Contains("it is a trigger, not a bool"));
    EXPECT_EQ(f.State(), "Idle");
    EXPECT_FALSE(f.anim.IsTriggerSet("Mine"));

    // A second figure of the same kind does not repeat the line.
    GameObject& other = f.world.CreateObject("Other");
    AnimFixture::AddAnimator(other, "Figure").SetBool("Jump", true);
    EXPECT_EQ(capture.Count("'Jump'"), 1u);
}

TEST(Animator, FootstepsFireTwicePerWalkCycleEvenWhenOneStepSkipsSeveralCrossings) {
    AnimFixture f;
    int steps = 0;
    f.anim.AddEventHandler("Footstep", [&] { ++steps; });
    f.anim.SetBool("Walk", true);

    f.Seconds(2.5f);  // 60 frames a second
    ASSERT_EQ(f.State(), "Walk");
    EXPECT_EQ(steps, StepsWithin(f.anim.normalizedTime()));
    EXPECT_GE(steps, 7);

    // One long step across more than two cycles fires every crossing once.
    float before = f.anim.normalizedTime();
    int stepsBefore = steps;
    f.anim.Advance(1.3f);
    float after = f.anim.normalizedTime();
    ASSERT_GT(after - before, 2.0f);
    EXPECT_EQ(steps - stepsBefore, StepsWithin(after) - StepsWithin(before));

    // Frames as long as the world allows, at double speed.
    f.anim.speed = 2;
    f.frameStep = 0.5f;  // clamped by the world to a third of a second
    f.Frames(5);
    EXPECT_EQ(steps, StepsWithin(f.anim.normalizedTime()));

    // Once the walk fades out its clip no longer runs: no more footsteps.
    f.frameStep = 1.0f / 60.0f;
    f.anim.SetBool("Walk", false);
    int atStop = steps;
    f.Seconds(2);
    EXPECT_EQ(f.State(), "Idle");
    EXPECT_EQ(steps, atStop);
}

struct StepReceiver final : Component, AnimationEventReceiver {
    ISLE_COMPONENT(StepReceiver)
    int steps = 0;
    bool OnAnimationEvent(std::string_view function) override {
        if (function != "Footstep") return false;
        ++steps;
        return true;
    }
};

TEST(Animator, EventsWithoutAHandlerReachReceiversOnTheObjectOrAreLoggedOnce) {
    AnimFixture f;
    ScopedLogCapture capture;
    f.anim.SetBool("Walk", true);
    f.Seconds(1);
    EXPECT_EQ(capture.Count("event 'Footstep' has no handler or receiver"), 1u);

    auto& receiver = f.root.AddComponent<StepReceiver>();
    float before = f.anim.normalizedTime();
    f.Seconds(1.2f);
    EXPECT_EQ(receiver.steps, StepsWithin(f.anim.normalizedTime()) - StepsWithin(before));
    EXPECT_GT(receiver.steps, 0);
    EXPECT_EQ(capture.Count("has no handler"), 1u);
}

TEST(Animator, CrossFadesStartFromThePoseOnScreenAndPartsReturnToRest) {
    AnimFixture f;
    Transform& legL = f.Part("LegL");
    Transform& armR = f.Part("ArmR");
    glm::quat legRest = legL.localRotation();
    glm::vec3 bodyRest = f.Part("Body").localPosition();
    f.anim.AddEventHandler("Footstep", [] {});

    f.anim.SetBool("Walk", true);
    f.Seconds(0.45f);  // the left leg swings back here
    ASSERT_EQ(f.State(), "Walk");
    EXPECT_FALSE(f.anim.IsInTransition());
    EXPECT_GT(DegreesBetween(legL.localRotation(), legRest), 10.0f);

    // The swing starts where the walk left the figure: no jump on the frame
    // of the transition, then a blend.
    glm::quat legBefore = legL.localRotation();
    f.anim.SetTrigger("Mine");
    f.Frames(1);
    ASSERT_EQ(f.State(), "Mine");
    EXPECT_TRUE(f.anim.IsInTransition());
    EXPECT_LT(f.anim.currentWeight(), 0.01f);
    EXPECT_LT(DegreesBetween(legL.localRotation(), legBefore), 0.01f);
    f.Frames(3);
    EXPECT_GT(f.anim.currentWeight(), 0.3f);
    EXPECT_LT(f.anim.currentWeight(), 1.0f);

    // After the fade the legs, which the swing does not move, are back at rest
    // while the arm swings.
    f.Seconds(0.2f);
    EXPECT_FALSE(f.anim.IsInTransition());
    EXPECT_LT(DegreesBetween(legL.localRotation(), legRest), 1e-3f);
    EXPECT_GT(DegreesBetween(armR.localRotation(), glm::quat(1, 0, 0, 0)), 45.0f);
    EXPECT_NEAR(glm::length(f.Part("Body").localPosition() - bodyRest), 0.0f, 0.1f);
}

TEST(Animator, AClonedFigureAnimatesItsOwnParts) {
    AnimFixture f;
    f.anim.AddEventHandler("Footstep", [] {});
    GameObject* clone = f.world.Instantiate(f.root);
    ASSERT_NE(clone, nullptr);
    Animator* copy = clone->GetComponent<Animator>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->controllerName, "Figure");
    copy->AddEventHandler("Footstep", [] {});
    glm::quat rest = f.Part("LegL").localRotation();

    copy->SetBool("Walk", true);
    f.Seconds(0.45f);
    EXPECT_EQ(copy->currentStateName(), "Walk");
    EXPECT_EQ(f.State(), "Idle");
    Transform& cloneLeg = *clone->transform().GetChild(0)->GetChild(3);
    ASSERT_EQ(cloneLeg.gameObject().name(), "LegL");
    EXPECT_GT(DegreesBetween(cloneLeg.localRotation(), rest), 10.0f);
    EXPECT_LT(DegreesBetween(f.Part("LegL").localRotation(), rest), 1e-3f);
}

TEST(Animator, TheBuiltInBearAndBirdKindsPlayTheirTriggers) {
    struct Case {
        const char* kind;
        const char* trigger;
        const char* during;
        const char* after;  // 1.5 s later
    };
    for (Case c : {Case{"Bear", "Angry", "Angry", "Charge"}, Case{"Bear", "Hit", "Hit", "Charge"},
                   Case{"Bear", "Calm", "Calm", "Idle"}, Case{"Bird", "Fly", "Fly", "Fly"}}) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.trigger);
        AnimFixture f(c.kind, {"Head", "LegFL", "LegFR", "LegBL", "LegBR", "WingL", "WingR", "Tail"});
        f.anim.SetTrigger(c.trigger);
        f.Frames(1);
        EXPECT_EQ(f.State(), c.during);
        f.Seconds(1.5f);
        EXPECT_EQ(f.State(), c.after);
    }
    AnimFixture bear("Bear", {"LegFL"});
    bear.anim.SetBool("Walk", true);
    glm::quat rest = bear.Part("LegFL").localRotation();
    bear.Seconds(0.25f);
    EXPECT_EQ(bear.State(), "Walk");
    EXPECT_GT(DegreesBetween(bear.Part("LegFL").localRotation(), rest), 5.0f);
}

TEST(Animator, ControllersReadFromContentRecordsDropWhatDoesNotFit) {
    WorldFixture f;
    ScopedLogCapture capture;
    auto record = nlohmann::json::parse(R"({
        "name": "Crate", "defaultState": "Shut",
        "parameters": [ {"name": "Open", "kind": "Trigger"}, {"name": "Load", "kind": "Float"} ],
        "states": [ {"name": "Shut"},
                    {"name": "Opening", "clip": "Figure.Build", "loop": false, "length": 0.5,
                     "exitTo": "Heavy", "events": [ {"time": 1.0, "function": "Pop"}, {"time": 0, "function": "Creak"} ]},
                    {"name": "Heavy", "clip": "NoSuchClip"} ],
        "transitions": [ {"to": "Opening", "conditions": [ {"parameter": "Open"} ]},
                         {"from": "Heavy", "to": "Shut", "conditions": [ {"parameter": "Load", "mode": "Less", "threshold": 1} ]},
                         {"from": "Shut", "to": "Nowhere", "conditions": [ {"parameter": "Open"} ]},
                         {"from": "Shut", "to": "Heavy", "conditions": [ {"parameter": "Load", "mode": "If"} ]} ]
    })");
    ASSERT_TRUE(AnimationSystem::Of(f.world).AddController(record, "Anim/Crate.json"));
    EXPECT_TRUE(capture.Contains("no known clip 'NoSuchClip'"));
    EXPECT_TRUE(capture.Contains("unknown state"));
    EXPECT_TRUE(capture.Contains("in a way its kind does not allow"));

    GameObject& crate = f.world.CreateObject("Crate");
    Animator& anim = AnimFixture::AddAnimator(crate, "Crate");
    int pops = 0, creaks = 0;
    anim.AddEventHandler("Pop", [&] { ++pops; });
    anim.AddEventHandler("Creak", [&] { ++creaks; });
    anim.SetFloat("Load", 5);
    f.Frames(1);
    EXPECT_EQ(anim.currentStateName(), "Shut");
    anim.SetTrigger("Open");
    f.Frames(1);
    EXPECT_EQ(anim.currentStateName(), "Opening");
    f.Seconds(0.6f);
    EXPECT_EQ(creaks, 1);  // the events at the very start and the very end of a one-shot fire once
    EXPECT_EQ(pops, 1);
    EXPECT_EQ(anim.currentStateName(), "Heavy");
    anim.SetFloat("Load", 0.5f);
    f.Frames(1);
    EXPECT_EQ(anim.currentStateName(), "Shut");

    // A record that does not read, and an animator naming an unknown kind.
    EXPECT_FALSE(AnimationSystem::Of(f.world).AddController(nlohmann::json::parse(R"({"states": 3})"), "Anim/Bad.json"));
    EXPECT_TRUE(capture.Contains("Anim/Bad.json"));
    GameObject& lost = f.world.CreateObject("Lost");
    Animator& none = AnimFixture::AddAnimator(lost, "Dragon");
    f.Frames(1);
    EXPECT_TRUE(capture.Contains("unknown controller 'Dragon'"));
    EXPECT_EQ(none.currentStateName(), "");

    // Code that names the kind only after adding the animator (Awake has run by then).
    Animator& late = lost.AddComponent<Animator>();
    late.controllerName = "Bird";
    late.SetTrigger("Fly");
    f.Frames(1);
    EXPECT_EQ(late.currentStateName(), "Fly");
}

}  // namespace
}  // namespace isle::test
