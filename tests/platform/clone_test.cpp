#include <gtest/gtest.h>

#include "WorldFixture.h"

namespace isle::test {

class Clone : public ::testing::Test, public WorldFixture {};

TEST_F(Clone, CopiesTheTreeAndRemapsOnlyReferencesInsideIt) {
    GameObject& outside = world.CreateObject("outside");
    GameObject& tpl = world.CreateTemplateObject("tpl");
    GameObject& child = world.CreateTemplateObject("child", &tpl);
    child.transform().SetLocalPosition({1, 2, 3});
    child.SetTag("Player");
    child.SetLayer(12);
    Probe& rootProbe = AddProbe(tpl, "root");
    Probe& childProbe = AddProbe(child, "child");
    rootProbe.number = 7;
    rootProbe.values = {1.5f, 2.5f};
    rootProbe.target = &child;
    rootProbe.partner = &childProbe;
    childProbe.target = &outside;
    childProbe.partner = &rootProbe;
    EXPECT_TRUE(journal.lines.empty()) << "templates never run";

    GameObject* clone = world.Instantiate(tpl, glm::vec3(10, 0, 0), glm::quat(1, 0, 0, 0));
    ASSERT_NE(clone, nullptr);
    auto* p = clone->GetComponent<Probe>();
    ASSERT_NE(p, nullptr);
    GameObject& cloneChild = clone->transform().GetChild(0)->gameObject();
    auto* cp = cloneChild.GetComponent<Probe>();

    EXPECT_EQ(p->number, 7);
    EXPECT_EQ(p->values, (std::vector<float>{1.5f, 2.5f}));
    EXPECT_EQ(p->target.get(), &cloneChild) << "inside reference remapped";
    EXPECT_EQ(p->partner.get(), cp);
    EXPECT_EQ(cp->partner.get(), p);
    EXPECT_EQ(cp->target.get(), &outside) << "outside reference kept";
    EXPECT_EQ(cloneChild.tag(), "Player");
    EXPECT_EQ(cloneChild.layer(), 12);
    EXPECT_FLOAT_EQ(cloneChild.transform().position().x, 11);
    EXPECT_EQ(rootProbe.target.get(), &child) << "the template is untouched";
    // The journal pointer is not an authored field, so the clone has none: the
    // clone's lifecycle therefore left no lines.
    EXPECT_EQ(p->journal, nullptr);
}

TEST_F(Clone, EveryReferenceInALargeTreeFindsItsOwnCopy) {
    // Enough objects that a lookup by address, not by position, is what
    // pairs each original with its copy: each child points at a sibling
    // created much earlier or later than itself.
    constexpr int kChildren = 40;
    GameObject& tpl = world.CreateTemplateObject("tpl");
    std::vector<GameObject*> children;
    std::vector<Probe*> probes;
    for (int i = 0; i < kChildren; ++i) {
        children.push_back(&world.CreateTemplateObject("c" + std::to_string(i), &tpl));
        probes.push_back(&AddProbe(*children.back(), "c"));
    }
    for (int i = 0; i < kChildren; ++i) {
        probes[i]->number = i;
        probes[i]->target = children[(i * 7 + 3) % kChildren];
        probes[i]->partner = probes[kChildren - 1 - i];
    }
    GameObject* clone = world.Instantiate(tpl);
    ASSERT_NE(clone, nullptr);
    ASSERT_EQ(clone->transform().childCount(), size_t(kChildren));
    auto copyOf = [&](int i) -> GameObject& { return clone->transform().GetChild(i)->gameObject(); };
    for (int i = 0; i < kChildren; ++i) {
        Probe* p = copyOf(i).GetComponent<Probe>();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->number, i);
        EXPECT_EQ(p->target.get(), &copyOf((i * 7 + 3) % kChildren)) << "child " << i;
        EXPECT_EQ(p->partner.get(), copyOf(kChildren - 1 - i).GetComponent<Probe>()) << "child " << i;
    }
}

TEST_F(Clone, ACloneOfAnInactiveTemplateWakesWhenActivated) {
    GameObject& tpl = world.CreateTemplateObject("tpl");
    tpl.SetActive(false);
    tpl.AddComponent<Probe>();
    GameObject* clone = world.Instantiate(tpl);
    ASSERT_NE(clone, nullptr);
    Probe* p = clone->GetComponent<Probe>();
    EXPECT_FALSE(p->awoken());
    clone->SetActive(true);
    EXPECT_TRUE(p->awoken());
}

TEST_F(Clone, ParentingUnderASceneObjectKeepsLocalPlacement) {
    GameObject& parent = world.CreateObject("parent");
    parent.transform().SetPosition({0, 5, 0});
    GameObject& tpl = world.CreateTemplateObject("tpl");
    tpl.transform().SetLocalPosition({1, 0, 0});
    GameObject* clone = world.Instantiate(tpl, &parent);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->transform().parent(), &parent.transform());
    EXPECT_FLOAT_EQ(clone->transform().position().y, 5);
    EXPECT_FLOAT_EQ(clone->transform().position().x, 1);
}

}  // namespace isle::test
