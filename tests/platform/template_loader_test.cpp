#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "WorldFixture.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/FieldJson.h"
#include "platform/content/Resources.h"
#include "platform/core/Log.h"

namespace isle::test {

class Templates : public ::testing::Test, public WorldFixture {
protected:
    void SetUp() override {
        world.SetAssetRoot("tests/fixtures/content");
        world.components().Register<Probe>();
    }
};

TEST_F(Templates, LoadsTreesFieldsReferencesAndInstancesAndClonesThem) {
    GameObject* tpl = world.resources().LoadTemplate("Templates/Good");
    ASSERT_NE(tpl, nullptr);
    EXPECT_TRUE(tpl->isTemplate());
    EXPECT_EQ(world.resources().LoadTemplate("Templates/Good"), tpl) << "cached";

    auto* root = tpl->GetComponent<Probe>();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->number, 3);
    EXPECT_EQ(root->values, (std::vector<float>{1, 2.5f}));
    GameObject& hand = tpl->transform().GetChild(0)->GetChild(0)->gameObject();
    EXPECT_EQ(root->target.get(), &hand);
    EXPECT_EQ(root->partner.get(), hand.GetComponent<Probe>());
    EXPECT_EQ(hand.layer(), 11);
    EXPECT_TRUE(hand.CompareTag("Player"));
    GameObject* other = world.resources().LoadTemplate("Templates/Other");
    EXPECT_EQ(hand.GetComponent<Probe>()->target.get(), other);
    GameObject& copy = tpl->transform().GetChild(1)->gameObject();
    EXPECT_EQ(copy.name(), "Copy");
    EXPECT_EQ(copy.GetComponent<Probe>()->number, 9) << "an instance of another template";

    GameObject* clone = world.Instantiate(*tpl, glm::vec3(0), glm::quat(1, 0, 0, 0));
    ASSERT_NE(clone, nullptr);
    GameObject& cloneHand = clone->transform().GetChild(0)->GetChild(0)->gameObject();
    EXPECT_EQ(clone->GetComponent<Probe>()->target.get(), &cloneHand);
    EXPECT_EQ(cloneHand.GetComponent<Probe>()->target.get(), other) << "template references stay";
    EXPECT_NEAR(cloneHand.transform().position().x, 1, 1e-5);
    EXPECT_EQ(DumpFields(*clone->GetComponent<Probe>())["number"], 3);
}

TEST_F(Templates, ContentErrorsNameTheFileAndThePathAndRefuseTheTemplate) {
    struct Case {
        const char* path;
        const char* fragment;
    };
    const Case cases[] = {
        {"Templates/UnknownType", "UnknownType.json: /object/children/0/components/0/type: unknown component type 'NoSuchThing'"},
        {"Templates/UnknownField", "UnknownField.json: /object/components/0/lable: no such field"},
        {"Templates/WrongType", "WrongType.json: /object/components/0/number: expected an integer, got a string"},
        {"Templates/Dangling", "Dangling.json: /object/components/0/target: no object at 'Nowhere'"},
        {"Templates/WrongComponent", "/object/components/0/partner: object 'Plain' has no Probe"},
        {"Templates/Broken", "Broken.json: not valid JSON"},
        {"Templates/Cycle", "refers to itself"},
    };
    for (const Case& c : cases) {
        ScopedLogCapture capture;
        size_t before = world.ObjectCount();
        EXPECT_EQ(world.resources().LoadTemplate(c.path), nullptr) << c.path;
        EXPECT_TRUE(capture.Contains(c.fragment)) << c.path << ": " << (capture.Lines().empty() ? "" : capture.Lines()[0].text);
        EXPECT_EQ(world.ObjectCount(), before) << "a refused template leaves nothing behind: " << c.path;
    }
}

TEST_F(Templates, PathsOutsideTheAssetsAreRefusedAndMissingOnesAreAbsent) {
    {
        ScopedLogCapture capture;
        EXPECT_EQ(world.resources().LoadTemplate("../game/Maps/Map0"), nullptr);
        EXPECT_EQ(world.resources().LoadText("/etc/passwd"), nullptr);
        EXPECT_EQ(capture.Count("refus"), 2u) << (capture.Lines().empty() ? "" : capture.Lines()[0].text);
    }
    ScopedLogCapture capture;
    EXPECT_EQ(world.resources().LoadTemplate("Templates/Missing"), nullptr);
    EXPECT_TRUE(capture.Lines().empty()) << "a missing resource is simply absent";
}

TEST_F(Templates, UnusedTemplatesAreReleasedAndUsedOnesKept) {
    GameObject* kept = world.resources().LoadTemplate("Templates/Other");
    Ref<GameObject> holder = kept;
    ASSERT_NE(world.resources().LoadTemplate("Templates/Good"), nullptr);
    size_t cached = world.resources().CachedCount();
    EXPECT_GE(world.resources().UnloadUnused(), 1u);
    world.FlushDestroyed();
    EXPECT_LT(world.resources().CachedCount(), cached);
    EXPECT_TRUE(holder) << "a template still referred to stays loaded";
}

}  // namespace isle::test
