#include <gtest/gtest.h>

#include "WorldFixture.h"

namespace isle::test {

class Lifecycle : public ::testing::Test, public WorldFixture {};

TEST_F(Lifecycle, StepsRunInOrderFromCreationToDestruction) {
    GameObject& o = world.CreateObject("o");
    Ref<Probe> p = &AddProbe(o, "p");
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));

    journal.lines.clear();
    world.Frame(0.02f);  // the first frame runs at game time 0: no physics step yet
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"p.Start", "p.Update", "p.LateUpdate"}));
    journal.lines.clear();
    world.Frame(0.02f);  // exactly one physics step
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"p.FixedUpdate", "p.Update", "p.LateUpdate"}));

    journal.lines.clear();
    world.Destroy(&o);
    EXPECT_TRUE(p) << "destruction waits for the end of the frame";
    world.Frame(0.0f);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"p.Update", "p.LateUpdate", "p.OnDisable", "p.OnDestroy"}));
    EXPECT_FALSE(p);
    EXPECT_EQ(world.ObjectCount(), 0u);
}

// The world calls only the update steps a type overrides, in creation order
// among all components: whether the override is the type's own, a base's, or
// that of a type derived without its own declaration.
struct LateOnly : Component {
    ISLE_COMPONENT(LateOnly)
    Journal* journal = nullptr;
    void LateUpdate() override { journal->Add("late.LateUpdate"); }
};
struct Plain : Component {
    ISLE_COMPONENT(Plain)
};
struct PlainButUpdating : Plain {  // no declaration of its own
    Journal* journal = nullptr;
    void Update() override { journal->Add("derived.Update"); }
};
struct InheritsProbe : Probe {
    ISLE_COMPONENT(InheritsProbe)
};

TEST_F(Lifecycle, OnlyTheUpdateStepsATypeOverridesRunInCreationOrder) {
    GameObject& o = world.CreateObject("o");
    o.AddComponent<Plain>();
    o.AddComponent<LateOnly>().journal = &journal;
    o.AddComponent<PlainButUpdating>().journal = &journal;
    InheritsProbe& inherited = o.AddComponent<InheritsProbe>();
    inherited.journal = &journal;
    inherited.label = "inherited";
    world.Frame(0.02f);
    journal.lines.clear();
    world.Frame(0.02f);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"inherited.FixedUpdate", "derived.Update", "inherited.Update",
                                                       "late.LateUpdate", "inherited.LateUpdate"}));
}

TEST_F(Lifecycle, InactiveObjectsWakeWhenFirstActivatedAndDisableStopsUpdates) {
    GameObject& parent = world.CreateObject("parent");
    parent.SetActive(false);
    GameObject& child = world.CreateObject("child", &parent);
    AddProbe(child, "c");
    Frames(2);
    EXPECT_TRUE(journal.lines.empty()) << "nothing runs under an inactive parent";

    parent.SetActive(true);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    Frames(1);
    EXPECT_EQ(journal.Count("c.Start"), 1u);

    journal.lines.clear();
    parent.SetActive(false);
    Frames(3);
    parent.SetActive(true);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"c.OnDisable", "c.OnEnable"})) << "Awake runs once";
}

TEST_F(Lifecycle, DisabledComponentAwakesButDoesNotStartUntilEnabled) {
    GameObject& o = world.CreateObject("o");
    auto probe = std::make_unique<Probe>();
    probe->journal = &journal;
    probe->SetEnabled(false);
    Probe& p = static_cast<Probe&>(o.AddComponent(std::move(probe)));
    Frames(2);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"p.Awake"}));
    p.SetEnabled(true);
    Frames(1);
    EXPECT_EQ(journal.Count("p.Start"), 1u);
    EXPECT_EQ(journal.Count("p.Update"), 1u);
}

TEST_F(Lifecycle, DestroyingOneComponentLeavesItsObject) {
    GameObject& o = world.CreateObject("o");
    Ref<Probe> a = &AddProbe(o, "a");
    AddProbe(o, "b");
    world.Destroy(a.get());
    Frames(1);
    EXPECT_FALSE(a);
    ASSERT_EQ(o.components().size(), 1u);
    EXPECT_EQ(journal.Count("a.OnDestroy"), 1u);
    EXPECT_EQ(journal.Count("b.OnDestroy"), 0u);
}

// Each update step keeps its own list of the components that have it; the
// lists close up after removals, and a later removal must still take out
// the right one, in every step, with creation order kept.
TEST_F(Lifecycle, RemovalsKeepEveryStepInCreationOrder) {
    GameObject& o = world.CreateObject("o");
    std::vector<Probe*> probes;
    for (const char* label : {"a", "b", "c", "d"}) {
        o.AddComponent<Plain>();  // no steps: in none of the lists
        probes.push_back(&AddProbe(o, label));
    }
    Frames(1);
    world.Destroy(probes[1]);
    Frames(1);  // the lists close up here
    world.Destroy(probes[2]);
    AddProbe(o, "e");
    Frames(2);
    journal.lines.clear();
    world.Frame(0.02f);  // one physics step
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"a.FixedUpdate", "d.FixedUpdate", "e.FixedUpdate", "a.Update",
                                                       "d.Update", "e.Update", "a.LateUpdate", "d.LateUpdate",
                                                       "e.LateUpdate"}));
}

// The lists close up from their lowest emptied slot only: removals early and
// late, together or a frame apart, and objects made in between, must leave
// the survivors in creation order, each findable again by its own slot.
TEST(LifecycleCompaction, RemovalsAnywhereKeepTheSurvivorsInCreationOrder) {
    struct Case {
        const char* name;
        std::vector<std::vector<int>> flushes;  // objects destroyed together, flush after flush
    };
    const Case cases[] = {
        {"late then early", {{4}, {1}, {5}}},
        {"two in one flush, the later first", {{4, 1}}},
        {"two in one flush, the earlier first", {{1, 4}, {3}}},
        {"the first and the last", {{0, 5}, {2}}},
        {"all but one, one by one", {{5}, {0}, {3}, {1}, {4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Journal journal;  // outlives the world's teardown
        World world;
        std::vector<GameObject*> objects;
        std::vector<std::string> alive;
        for (int i = 0; i < 6; ++i) {
            std::string label = "o" + std::to_string(i);
            objects.push_back(&world.CreateObject(label));
            Probe& p = objects.back()->AddComponent<Probe>();
            p.journal = &journal;
            p.label = label;
            alive.push_back(label);
        }
        world.Frame(0.02f);
        for (size_t f = 0; f < c.flushes.size(); ++f) {
            for (int i : c.flushes[f]) {
                world.Destroy(objects[size_t(i)]);
                std::erase(alive, "o" + std::to_string(i));
            }
            world.Frame(0.02f);  // destroyed and closed up at the frame's end
            std::string label = "n" + std::to_string(f);  // a newcomer goes after everyone
            Probe& p = world.CreateObject(label).AddComponent<Probe>();
            p.journal = &journal;
            p.label = label;
            alive.push_back(label);
        }
        world.Frame(0.02f);  // the newcomers start
        journal.lines.clear();
        world.Frame(0.0f);
        std::vector<std::string> roots, updates, expected;
        for (GameObject* o : world.RootObjects()) roots.push_back(o->name());
        for (const std::string& line : journal.lines)
            if (line.ends_with(".Update")) updates.push_back(line.substr(0, line.size() - 7));
        EXPECT_EQ(roots, alive);
        EXPECT_EQ(updates, alive);
        // Each survivor's slot is right: destroying all of them leaves nothing behind.
        for (GameObject* o : world.RootObjects()) world.Destroy(o);
        world.Frame(0.0f);
        EXPECT_EQ(world.ObjectCount(), 0u);
        EXPECT_TRUE(world.RootObjects().empty());
    }
}

TEST_F(Lifecycle, DestroyingAParentTakesItsSubtreeAndEveryRefReadsAbsent) {
    GameObject& root = world.CreateObject("root");
    GameObject& mid = world.CreateObject("mid", &root);
    GameObject& leaf = world.CreateObject("leaf", &mid);
    Ref<GameObject> rMid = &mid, rLeaf = &leaf;
    Ref<Probe> p = &AddProbe(leaf, "leaf");
    world.Destroy(&root);
    world.Destroy(&leaf);  // destroying twice in a frame is harmless
    Frames(1);
    EXPECT_FALSE(rMid);
    EXPECT_FALSE(rLeaf);
    EXPECT_FALSE(p);
    EXPECT_EQ(journal.Count("leaf.OnDestroy"), 1u);
    EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST_F(Lifecycle, QuitRunsTheQuitStepBeforeTearingDown) {
    GameObject& o = world.CreateObject("o");
    AddProbe(o, "p");
    journal.lines.clear();
    world.Quit();
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"p.OnApplicationQuit", "p.OnDisable", "p.OnDestroy"}));
}

TEST_F(Lifecycle, FixedStepsFollowGameTimeWithACapPerFrame) {
    GameObject& o = world.CreateObject("o");
    AddProbe(o, "p");
    Frames(1);  // the first frame, at game time 0
    journal.lines.clear();
    Seconds(1.0f);
    EXPECT_EQ(journal.Count("p.FixedUpdate"), 50u);
    EXPECT_EQ(journal.Count("p.Update"), 60u);

    journal.lines.clear();
    world.time().timeScale = 0.5f;
    Seconds(1.0f);
    EXPECT_EQ(journal.Count("p.FixedUpdate"), 25u);

    journal.lines.clear();
    world.time().timeScale = 1;
    world.time().maximumDeltaTime = 10;
    world.Frame(5.0f);  // a very long frame
    EXPECT_EQ(journal.Count("p.FixedUpdate"), size_t(world.time().maxStepsPerFrame));
    journal.lines.clear();
    Frames(1);
    EXPECT_LE(journal.Count("p.FixedUpdate"), 1u) << "the backlog is dropped, not replayed";
}

}  // namespace isle::test
