#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "HudRound.h"
#include "bots/Bot.h"
#include "flow/Map.h"
#include "gathering/Breakable.h"
#include "platform/bodies/Collider.h"
#include "platform/bodies/Rigidbody.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedTouches.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "ui/FingerTuto.h"
#include "ui/UI_Arrow.h"

namespace isle::test {
namespace {

GameObject* ChildNamed(GameObject& parent, const std::string& name) {
    for (Transform* child : parent.transform().children())
        if (child->gameObject().name() == name) return &child->gameObject();
    return nullptr;
}

// A round on the first island, with hand-made steps under its map.
struct Tutorial : HudRound {
    GameObject& mapObject() { return game().map()->gameObject(); }
    std::vector<Ref<GameObject>>& hints() { return game().menuGame->tutos; }
    std::vector<size_t> HintsShown() {
        std::vector<size_t> out;
        for (size_t i = 0; i < hints().size(); ++i)
            if (hints()[i]->activeSelf()) out.push_back(i);
        return out;
    }
    // Leaves the island's own chain out of the way of the hand-made steps.
    void DropShippedChain() {
        if (GameObject* chain = ChildNamed(mapObject(), "Tutorial")) world.Destroy(chain);
        Frames();
    }
    // A step at `at`; inactive ones wait for a predecessor. Its fields may be
    // set until the next frame, when it starts.
    FingerTuto& Step(glm::vec3 at, bool active = true, bool volume = false) {
        GameObject& o = world.CreateObject("HandStep", &mapObject());
        o.SetActive(false);  // a collider takes its shape when it is first enabled
        o.transform().SetPosition(at);
        if (volume) {
            auto& box = o.AddComponent<BoxCollider>();
            box.isTrigger = true;
            box.center = {0, 1.5f, 0};
            box.size = {3, 2, 3};
        }
        FingerTuto& step = o.AddComponent<FingerTuto>();
        o.SetActive(active);
        return step;
    }
    Breakable& Tree(int i) {
        return *ChildNamed(*ChildNamed(mapObject(), "Trees"), "Tree_" + std::to_string(i))->GetComponent<Breakable>();
    }
    // Frames until `seconds` of game time have passed since `from`.
    void Until(float from, float seconds) {
        while (world.time().time - from < seconds - 1e-4f) Frames();
    }
    float now() { return world.time().time; }
    // The island's own steps, in chain order.
    std::vector<Ref<FingerTuto>> ShippedSteps() {
        std::vector<Ref<FingerTuto>> steps;
        if (GameObject* chain = ChildNamed(mapObject(), "Tutorial"))
            for (Transform* child : chain->transform().children())
                steps.emplace_back(child->gameObject().GetComponent<FingerTuto>());
        return steps;
    }
    void StillBots() {
        for (auto& b : game().map()->Bots()) b->gameObject().SetActive(false);
    }
};

}  // namespace

TEST(Tutorial, AStepShowsItsHintAfterItsDelayOrNone) {
    struct Case {
        int hint;
        float delay;
    };
    for (Case c : {Case{-1, 0.5f}, Case{2, 1.0f}}) {
        Tutorial f;
        f.DropShippedChain();
        FingerTuto& step = f.Step({0, 0, 0});
        step.UITuto = c.hint;
        step.delayNextTuto = c.delay;
        const float t0 = f.now();
        f.Until(t0, c.delay - 0.1f);
        EXPECT_TRUE(f.HintsShown().empty()) << "hint " << c.hint;
        f.Until(t0, c.delay + 0.1f);
        EXPECT_EQ(f.HintsShown(), c.hint < 0 ? std::vector<size_t>{} : std::vector<size_t>{size_t(c.hint)});
        ASSERT_NE(ChildNamed(f.mapObject(), "HandStep"), nullptr) << "showing a hint does not end the step";
    }
}

TEST(Tutorial, ABrokenBreakableEndsTheStepOnceAndWakesTheNextAfterTheDelay) {
    Tutorial f;
    f.DropShippedChain();
    FingerTuto& first = f.Step({0, 0, 0});
    FingerTuto& second = f.Step({0, 0, 0}, false);
    first.objectToBreak = &f.Tree(3);
    first.delayNextTuto = 1;
    first.nextStepTuto = &second;
    // The last one ends at its first frame (the bow's initial kind is Wood)
    // and takes itself away: the chain ends there.
    second.tutoArrow = true;
    second.arrow = ArrowType::Wood;
    Ref<FingerTuto> a(&first), b(&second);
    f.Frames(30);
    ASSERT_TRUE(a) << "nothing broken yet";

    f.Tree(3).Damage(1000);
    ASSERT_TRUE(f.Tree(3)._isDead);
    const float t0 = f.now();
    f.Frames();  // the frame that sees it broken
    f.Until(t0, 0.95f);
    EXPECT_FALSE(b->gameObject().activeSelf());
    f.Until(t0, 1.05f);
    EXPECT_TRUE(b->gameObject().activeSelf()) << "the next step starts 1 s after the break";
    EXPECT_TRUE(a) << "the old one lingers 0.1 s more";
    f.Until(t0, 1.15f);
    EXPECT_FALSE(a) << "and is gone, though its breakable stayed broken every frame";
    f.Until(t0, 1.3f);
    EXPECT_FALSE(b) << "a step with no successor removes itself";
}

TEST(Tutorial, AnArrowStepEndsWhenThePlayersSelectedKindIsItsKind) {
    enum class How { FirstArrowOfTheKind, TapOnItsButton, InitialKind };
    for (How how : {How::FirstArrowOfTheKind, How::TapOnItsButton, How::InitialKind}) {
        Tutorial f;
        f.DropShippedChain();
        if (how == How::TapOnItsButton) {
            f.bow().AddArrow(ArrowType::Stone, 1);
            f.bow().AddArrow(ArrowType::Wood, 1);  // the newest kind is the one selected
        }
        FingerTuto& step = f.Step({0, 0, 0});
        step.tutoArrow = true;
        step.arrow = how == How::InitialKind ? ArrowType::Wood : ArrowType::Stone;
        Ref<FingerTuto> ref(&step);
        if (how != How::InitialKind) {
            f.Frames(20);
            ASSERT_TRUE(ref) << "waiting for stone";
            if (how == How::FirstArrowOfTheKind) f.bow().AddArrow(ArrowType::Stone, 1);
            if (how == How::TapOnItsButton) f.Press(f.bar().ArrowButton(ArrowType::Stone)->button.get());
        }
        f.Frames(10);
        EXPECT_FALSE(ref) << int(how);
    }
}

TEST(Tutorial, AnyCharacterWalkingInEndsAVolumeStepAndNothingElseDoes) {
    Tutorial f;
    f.DropShippedChain();
    Character& bot = f.bot(0);
    Ref<FingerTuto> botStep(&f.Step(bot.transform().position(), true, true));
    // On the player's empty home islet, away from every figure.
    Ref<FingerTuto> boxStep(&f.Step({-3, 0, -39}, true, true));
    GameObject& box = f.world.CreateObject("Box", &f.mapObject());
    box.transform().SetPosition({-3, 1, -39});
    box.AddComponent<Rigidbody>();
    box.AddComponent<BoxCollider>().size = glm::vec3(0.5f);
    f.Frames(30);
    EXPECT_FALSE(botStep) << "a bot counts as much as the player";
    EXPECT_TRUE(boxStep) << "a body that is no character does not";
}

TEST(Tutorial, BouceObjectPulsesOnceAndComesBack) {
    for (bool widget : {false, true}) {
        Tutorial f;
        f.DropShippedChain();
        FingerTuto& step = f.Step({0, 0, 0});
        GameObject& cta = f.world.CreateObject("CallToAction", widget ? &f.game().menuGame->gameObject() : nullptr);
        RectTransform* rect = widget ? &cta.AddComponent<RectTransform>() : nullptr;
        auto scale = [&] { return rect ? rect->scale.x : cta.transform().localScale().x; };
        step.objectCTA = &cta;
        step.scaleObjectCTA = 0.8f;
        f.Frames();
        const float t0 = f.now();
        step.BouceObject();
        f.Until(t0, 0.2f + 1.0f / 60);
        EXPECT_NEAR(scale(), 0.8f, 0.02f) << (widget ? "widget" : "object");
        f.Until(t0, 0.45f);
        EXPECT_FLOAT_EQ(scale(), 1.0f) << (widget ? "widget" : "object");
    }
}

// A new player's first move: thumb down on the walk stick, pushed forward
// (up the screen, away from the camera), held. On the first island that
// walks the figure into the home tree, which it chops, not into the sea.
TEST(Tutorial, HoldingTheWalkStickForwardFromTheStartChopsTheHomeTreeAndStaysAshore) {
    Tutorial f;
    f.StillBots();
    auto steps = f.ShippedSteps();
    ASSERT_FALSE(steps.empty());
    ASSERT_TRUE(steps[0]->objectToBreak) << "the first step waits for the home tree";
    Breakable& tree = *steps[0]->objectToBreak;
    auto& fingers = Input::Of(f.world).EmplaceSource<ScriptedTouches>();
    f.world.screen() = {1248, 2688};
    const glm::vec2 thumb{0.25f * 1248, 0.3f * 2688};
    fingers.Press(1, thumb);
    f.Frames(1);
    fingers.Move(1, thumb + glm::vec2(0, 230));  // a full push, straight up
    const float t0 = f.now();
    float lowest = f.figure().transform().position().y;
    while (f.now() - t0 < 4.0f) {
        f.Frames();
        lowest = std::min(lowest, f.figure().transform().position().y);
    }
    EXPECT_GT(lowest, -0.5f) << "the figure left the island";
    EXPECT_GT(f.figure().transform().position().z, -34.0f) << "it went forward";
    EXPECT_LT(tree._health, tree.InitHealth()) << "and struck the tree in its way";
}

// The island's walk-in steps are bands across the way north: a figure that
// passes 2 m to either side of a step's centre walks through it all the same.
TEST(Tutorial, EveryWalkInStepOfTheFirstIslandCatchesAFigurePassingTwoMetresAside) {
    const size_t count = Tutorial().ShippedSteps().size();
    size_t volumes = 0;
    for (size_t k = 0; k < count; ++k)
        for (float aside : {-2.0f, 2.0f}) {
            Tutorial f;
            f.StillBots();
            FingerTuto& step = *f.ShippedSteps().at(k);
            if (!step.GetComponent<Collider>()) break;
            volumes += aside > 0;
            // Woken as its predecessor would, with the figure elsewhere.
            Ref<FingerTuto> ref(&step);
            step.nextStepTuto = nullptr;
            step.gameObject().SetActive(true);
            f.Frames(2);
            ASSERT_TRUE(ref) << "step " << k << " ended with nobody in it";
            Character& player = f.figure();
            player.rb->SetVelocity(glm::vec3(0));
            player.transform().SetPosition(step.transform().position() + glm::vec3(aside, 0.6f, 0));
            f.Frames(int(step.delayNextTuto * 60) + 12);
            EXPECT_FALSE(ref) << "step " << k << ", " << aside << " m aside";
        }
    EXPECT_GE(volumes, 2u) << "the island has walk-in steps";
}

// What the chain waits to see broken is the player's to break: an opponent's
// blows do nothing to it and its gathering passes it by, so the step's hint
// never asks for something another figure took first. Once the step is
// over, it is anyone's again.
TEST(Tutorial, WhatTheChainWaitsToSeeBrokenIsThePlayersToBreak) {
    Tutorial f;
    auto steps = f.ShippedSteps();
    Breakable* stone = nullptr;
    FingerTuto* mine = nullptr;
    for (auto& step : steps)
        if (step->objectToBreak && step->objectToBreak->GetBreakType() == BreakType::Pickaxe) {
            stone = step->objectToBreak.get();
            mine = step.get();
        }
    ASSERT_NE(stone, nullptr) << "the chain waits for a stone";
    const glm::vec3 at = stone->transform().position();
    // Against it from the east, facing it: in reach of the strike.
    auto standBeside = [&](Character& figure) {
        figure.rb->SetVelocity(glm::vec3(0));
        figure.transform().SetPosition(at + glm::vec3(1.2f, 0, 0));
        figure.transform().SetRotation(Transform::LookRotation({-1, 0, 0}));
    };

    // A farmer at work beside it: it gathers elsewhere.
    Bot& farmer = *f.game().map()->Bots().at(0);
    Character& bot = *farmer._Character();
    for (auto& other : f.game().map()->Bots())
        if (other.get() != &farmer) other->gameObject().SetActive(false);
    standBeside(bot);
    for (int i = 0; i < 240; ++i) {
        f.Frames();
        ASSERT_NE(farmer.target(), &stone->gameObject()) << "frame " << i;
    }
    // Held against it, striking: not a scratch.
    farmer.SetEnabled(false);
    standBeside(bot);
    f.Frames(180);
    EXPECT_EQ(stone->_health, stone->InitHealth());
    EXPECT_FALSE(stone->_isDead);

    // The player's figure breaks it, with its step under way.
    mine->nextStepTuto = nullptr;
    mine->gameObject().SetActive(true);
    Ref<FingerTuto> step(mine);
    bot.transform().SetPosition(at + glm::vec3(0, 0, 30));
    standBeside(f.figure());
    f.Frames(180);
    EXPECT_TRUE(stone->_isDead) << "the player breaks it as usual";
    EXPECT_FALSE(step) << "which ends the step";
    EXPECT_TRUE(stone->MayBeBrokenBy(&bot)) << "and it is anyone's again";
}

// The first island's own chain, walked as a player would: each step's hint
// shows, its condition ends it, and the next one takes over.
TEST(Tutorial, TheFirstIslandsChainRunsFromTheTreeToTheMeadow) {
    Tutorial f;
    // The opponents stand still: a farmer would mine the tutorial's stone too.
    for (auto& bot : f.game().map()->Bots()) bot->gameObject().SetActive(false);
    GameObject* chain = ChildNamed(f.mapObject(), "Tutorial");
    ASSERT_NE(chain, nullptr);
    std::vector<Ref<FingerTuto>> steps;
    for (Transform* child : chain->transform().children()) steps.emplace_back(child->gameObject().GetComponent<FingerTuto>());
    ASSERT_GE(steps.size(), 2u);
    for (size_t k = 0; k < steps.size(); ++k) {
        ASSERT_TRUE(steps[k]) << "step " << k;
        EXPECT_EQ(steps[k]->gameObject().activeSelf(), k == 0) << "only the first step starts live";
        EXPECT_EQ(steps[k]->nextStepTuto.get(), k + 1 < steps.size() ? steps[k + 1].get() : nullptr) << "step " << k;
        EXPECT_LT(steps[k]->UITuto, int(f.hints().size())) << "step " << k << " names a hint the menu has";
    }

    Character& player = f.figure();
    std::vector<size_t> shown;  // every hint so far stays up
    for (size_t k = 0; k < steps.size(); ++k) {
        FingerTuto& step = *steps[k];
        ASSERT_TRUE(step.gameObject().activeSelf()) << "step " << k;
        Ref<FingerTuto> ref(&step);
        f.Frames(int(step.delayNextTuto * 60) + 3);
        ASSERT_TRUE(ref) << "step " << k << " ended by itself";
        if (step.UITuto >= 0) shown.push_back(size_t(step.UITuto));
        std::sort(shown.begin(), shown.end());
        EXPECT_EQ(f.HintsShown(), shown) << "step " << k;

        const float delay = step.delayNextTuto;
        if (step.objectToBreak) {
            step.objectToBreak->Damage(1000);
        } else if (step.tutoArrow) {
            f.bow().AddArrow(step.arrow, 1);
        } else {
            ASSERT_NE(step.GetComponent<Collider>(), nullptr) << "step " << k << " has no way to end";
            player.rb->SetVelocity(glm::vec3(0));
            player.transform().SetPosition(step.transform().position() + glm::vec3(0, 0.6f, 0));
        }
        f.Frames(int(delay * 60) + 12);
        EXPECT_FALSE(ref) << "step " << k << " ended";
        if (k + 1 < steps.size()) {
            ASSERT_TRUE(steps[k + 1]->gameObject().activeSelf()) << "step " << k + 1;
        }
    }
    // The chain is over and nothing takes the hints down but the menu.
    f.Frames(60 * 9);
    EXPECT_EQ(f.HintsShown(), shown);
    f.Press(f.game().menuGame->bBack.get());
    f.Frames(2);
    f.PressPlay();
    f.Frames(2);
    EXPECT_TRUE(f.HintsShown().empty()) << "the game menu shown again hides them all";
}

// Hints that are up share one place: the newest on top at full size where
// the layout put it, the earlier ones below it, newest first, smaller, none
// covering another; a new round starts over.
TEST(Tutorial, TheHintsThatAreUpStackNewestFirstWithoutCoveringEachOther) {
    Tutorial f;
    f.DropShippedChain();
    auto rect = [&](size_t i) -> RectTransform& { return *f.hints()[i]->GetComponent<RectTransform>(); };
    const glm::vec2 top = rect(0).anchoredPosition;
    const std::vector<size_t> order = {3, 0, 5, 1, 4};
    for (size_t i : order) {
        f.hints()[i]->SetActive(true);
        f.Frames(60);
    }
    EXPECT_EQ(rect(4).anchoredPosition, top);
    EXPECT_FLOAT_EQ(rect(4).scale.x, 1.0f);
    struct Box {
        glm::vec2 lo, hi;
    };
    auto box = [&](size_t i) {
        glm::vec2 half = rect(i).sizeDelta * rect(i).scale / 2.0f;
        return Box{rect(i).anchoredPosition - half, rect(i).anchoredPosition + half};
    };
    for (size_t a : order)
        for (size_t b : order) {
            if (a == b) continue;
            Box p = box(a), q = box(b);
            EXPECT_TRUE(p.hi.x <= q.lo.x || q.hi.x <= p.lo.x || p.hi.y <= q.lo.y || q.hi.y <= p.lo.y)
                << "hints " << a << " and " << b << " overlap";
        }
    for (size_t i : {3u, 0u, 5u, 1u}) {
        EXPECT_LT(box(i).hi.y, box(4).lo.y) << "hint " << i << " is under the newest";
        EXPECT_LT(rect(i).scale.x, 1.0f) << "hint " << i;
    }
    // Newest first: 1 and 5 share the first row (1 on the left), then 0 and 3.
    EXPECT_LT(rect(1).anchoredPosition.x, rect(5).anchoredPosition.x);
    EXPECT_GT(box(5).lo.y, box(0).hi.y);
    EXPECT_LT(rect(0).anchoredPosition.x, rect(3).anchoredPosition.x);

    f.Press(f.game().menuGame->bBack.get());
    f.Frames(2);
    f.PressPlay();
    f.DropShippedChain();
    f.hints()[3]->SetActive(true);
    f.Frames(60);
    EXPECT_EQ(rect(3).anchoredPosition, top) << "alone, it is back on top";
    EXPECT_FLOAT_EQ(rect(3).scale.x, 1.0f);
}

}  // namespace isle::test
