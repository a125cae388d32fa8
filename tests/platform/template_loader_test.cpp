/*
 * Loads JSON templates through a World's resources and checks both what comes back and what is
 * logged. One group of tests reads prepared fixtures, the other writes its own files into a
 * temporary folder, which suits generated, oversized or binary content. Component types are
 * registered in SetUp, ahead of the first load. A refused template shows as a null pointer plus a
 * captured log line naming the file and the place in it. Successful loads are compared by pointer,
 * because identity is what proves caching, reference resolution and the remapping done by cloning.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "WorldFixture.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/FieldJson.h"
#include "platform/content/Resources.h"
#include "platform/content/TemplateLoader.h"
#include "platform/core/Log.h"
#include "platform/content/Image.h"
#include "platform/prefs/TempDir.h"

namespace isle::test {

// GoogleTest builds a new fixture object for each test, so what one test loads or caches is not
// there for the next.
class Templates : public ::testing::Test, public WorldFixture {
protected:
    void SetUp() override {
        world.SetAssetRoot("tests/fixtures/content");
        // Templates name their components by type, and an unregistered name is an error (see the
        // UnknownType case), so this has to come before a LoadTemplate.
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
    // Exact comparison works here because 1 and 2.5 both have exact float representations.
    EXPECT_EQ(root->values, (std::vector<float>{1, 2.5f}));
    // The first child of the first child; the references checked next are expected to lead to this
    // very object and to the Probe on it.
    GameObject& hand = tpl->transform().GetChild(0)->GetChild(0)->gameObject();
    EXPECT_EQ(root->target.get(), &hand);
    EXPECT_EQ(root->partner.get(), hand.GetComponent<Probe>());
    EXPECT_EQ(hand.layer(), 11);
    EXPECT_TRUE(hand.CompareTag("Player"));
    // Loading Other by name yields the same pointer that the reference inside Good resolved to, so
    // references and direct loads share one cached object.
    GameObject* other = world.resources().LoadTemplate("Templates/Other");
    EXPECT_EQ(hand.GetComponent<Probe>()->target.get(), other);
    GameObject& copy = tpl->transform().GetChild(1)->gameObject();
    EXPECT_EQ(copy.name(), "Copy");
    EXPECT_EQ(copy.GetComponent<Probe>()->number, 9) << "an instance of another template";

    // glm::quat takes w first, so this is the identity rotation and the clone is placed unturned
    // at the origin.
    GameObject* clone = world.Instantiate(*tpl, glm::vec3(0), glm::quat(1, 0, 0, 0));
    ASSERT_NE(clone, nullptr);
    GameObject& cloneHand = clone->transform().GetChild(0)->GetChild(0)->gameObject();
    // A reference to an object inside the template has to be redirected to its counterpart in the
    // clone. Copied as it stands, it would still point at the template's own hand.
    EXPECT_EQ(clone->GetComponent<Probe>()->target.get(), &cloneHand);
    EXPECT_EQ(cloneHand.GetComponent<Probe>()->target.get(), other) << "template references stay";
    EXPECT_NEAR(cloneHand.transform().position().x, 1, 1e-5);
    EXPECT_EQ(DumpFields(*clone->GetComponent<Probe>())["number"], 3);
}

// Runs a table of faulty templates, each of which must give null, log its reason and leave the
// object count as it was. The location in a message is a path into the JSON:
// /object/children/0/components/0/type is the type of the first component of the root's first
// child.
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
        // A capture per case keeps a line logged for one template from satisfying the check of the
        // next.
        ScopedLogCapture capture;
        // The count is taken afresh for each case, so a leak is blamed on the template that caused
        // it.
        size_t before = world.ObjectCount();
        EXPECT_EQ(world.resources().LoadTemplate(c.path), nullptr) << c.path;
        // The text after << is evaluated when the check fails, which may be because nothing was
        // logged; hence the test for empty before indexing.
        EXPECT_TRUE(capture.Contains(c.fragment)) << c.path << ": " << (capture.Lines().empty() ? "" : capture.Lines()[0].text);
        EXPECT_EQ(world.ObjectCount(), before) << "a refused template leaves nothing behind: " << c.path;
    }
}

// Separates two kinds of null result: a path that leads out of the asset folder is refused with a
// log line, while a name with no file behind it gives null and logs nothing.
TEST_F(Templates, PathsOutsideTheAssetsAreRefusedAndMissingOnesAreAbsent) {
    {
        // The inner scope ends this capture before the next one begins, so the two refusals do not
        // count against the check that the log is empty.
        ScopedLogCapture capture;
        EXPECT_EQ(world.resources().LoadTemplate("../game/Maps/Map0"), nullptr);
        EXPECT_EQ(world.resources().LoadText("/etc/passwd"), nullptr);
        // Two matches, one from LoadTemplate and one from LoadText: both entrances apply the rule.
        EXPECT_EQ(capture.Count("refus"), 2u) << (capture.Lines().empty() ? "" : capture.Lines()[0].text);
    }
    ScopedLogCapture capture;
    EXPECT_EQ(world.resources().LoadTemplate("Templates/Missing"), nullptr);
    EXPECT_TRUE(capture.Lines().empty()) << "a missing resource is simply absent";
}

TEST_F(Templates, UnusedTemplatesAreReleasedAndUsedOnesKept) {
    GameObject* kept = world.resources().LoadTemplate("Templates/Other");
    // This reference is what should keep Other loaded; nothing in the test holds Good, which is
    // therefore free to go.
    Ref<GameObject> holder = kept;
    ASSERT_NE(world.resources().LoadTemplate("Templates/Good"), nullptr);
    size_t cached = world.resources().CachedCount();
    EXPECT_GE(world.resources().UnloadUnused(), 1u);
    // Carries out pending destruction first. Without it, a wrongly released Other might still look
    // alive through holder.
    world.FlushDestroyed();
    EXPECT_LT(world.resources().CachedCount(), cached);
    EXPECT_TRUE(holder) << "a template still referred to stays loaded";
}

// Content written at test time into a folder of its own.
class GeneratedContent : public ::testing::Test, public WorldFixture {
protected:
    void SetUp() override {
        world.SetAssetRoot(dir.Path());
        world.components().Register<Probe>();
        // Pictured serves the asset test at the end; Probe serves the bounds test.
        world.components().Register<Pictured>();
    }
    void Write(const std::string& path, const std::string& text) { testutil::WriteFile(dir / path, text); }
    testutil::TempDir dir;

    // Two image fields on one component let a test put a bad asset beside a good one and see that
    // the failure stays in its own field.
    struct Pictured : Component {
        ISLE_COMPONENT(Pictured)
        std::shared_ptr<const Image> icon, other;
        // The names given here are the keys used for the fields in the JSON.
        void VisitFields(FieldVisitor& v) override {
            v("icon", icon);
            v("other", other);
        }
    };
};

// `levels` objects, each the only child of the one before.
std::string Nested(int levels) {
    // Nested(2) gives {"object": {"name": "n", "children": [{"name": "leaf"}]}}: levels - 1
    // wrappers around one leaf. Both loops must run equally often or the brackets no longer match.
    std::string text = R"({"object": )";
    for (int i = 1; i < levels; ++i) text += R"({"name": "n", "children": [)";
    text += R"({"name": "leaf"})";
    for (int i = 1; i < levels; ++i) text += "]}";
    return text + "}";
}

TEST_F(GeneratedContent, NestingAndNumbersAreBoundedAndTheErrorNamesFileAndPath) {
    // Far beyond the limit, to show that depth is cut off early; recursion that followed the file
    // all the way down could exhaust the stack.
    Write("Deep.json", Nested(50'000));
    // This file and the next sit on either side of the limit: 64 levels load, 65 do not.
    Write("Deepest.json", Nested(TemplateLoader::kMaxDepth));
    Write("TooDeep.json", Nested(TemplateLoader::kMaxDepth + 1));
    ScopedLogCapture capture;
    EXPECT_EQ(world.resources().LoadTemplate("Deep"), nullptr);
    EXPECT_TRUE(capture.Contains("Deep.json: /object/children/0/children/0/")) << capture.Lines().at(0).text;
    EXPECT_TRUE(capture.Contains("nested deeper than 64 levels"));
    EXPECT_NE(world.resources().LoadTemplate("Deepest"), nullptr) << "the limit itself is allowed";
    EXPECT_EQ(world.resources().LoadTemplate("TooDeep"), nullptr);

    struct Case {
        const char* object;
        const char* error;
    };
    // Each entry is spliced into an object as one more member. 1e40, 1e39 and -1e300 fit a double
    // but not a float, whose largest value is about 3.4e38. A lone number is accepted for scale
    // but not for position. 18446744073709551615 is 2^64 - 1, which cut down to 32 signed bits
    // would quietly become -1.
    const Case cases[] = {
        {R"("position": [1e40, 0, 0])", "/object/position: expected [x, y, z], each within 1000000"},
        {R"("position": 2e6)", "/object/position: expected [x, y, z], each within 1000000"},
        {R"("scale": [1, 1e39, 1])", "/object/scale: expected [x, y, z] or a number"},
        {R"("rotation": [0, -1e300, 0])", "/object/rotation: expected Euler angles"},
        {R"("components": [{"type": "Probe", "values": [1, 1e39]}])", "/object/components/0/values/1: number out of the float range"},
        {R"("components": [{"type": "Probe", "number": 18446744073709551615}])",
         "/object/components/0/number: integer out of the 32-bit range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        // For the scale case the file reads {"object": {"name": "Bad", "scale": [1, 1e39, 1]}}.
        Write("Bad.json", std::string(R"({"object": {"name": "Bad", )") + c.object + "}}");
        // Bad.json is rewritten under the same name for every case, so each gets a World that has
        // loaded nothing yet. It shares nothing with the fixture's world and needs its own asset
        // root and registration.
        World fresh;
        fresh.SetAssetRoot(dir.Path());
        fresh.components().Register<Probe>();
        ScopedLogCapture lines;
        EXPECT_EQ(fresh.resources().LoadTemplate("Bad"), nullptr);
        EXPECT_TRUE(lines.Contains(std::string("Bad.json: ") + c.error))
            << (lines.Lines().empty() ? "" : lines.Lines()[0].text);
    }
}

// A PNG whose data chunk is empty and an icon that is not there: each costs
// its own field and one line, and the template that names them still loads.
TEST_F(GeneratedContent, ABrokenOrMissingAssetLeavesOnlyItsFieldEmpty) {
    Image pixel{1, 1, {255, 0, 0, 255}, "pixel"};
    // The 33 bytes kept from the front are the 8-byte signature and the 25 of IHDR: 4 for length,
    // 4 for type, 13 of data and 4 of checksum.
    std::vector<std::uint8_t> png = *EncodePng(pixel);
    // Every IDAT gone but one of length zero: signature, IHDR (25 bytes), then the chunks.
    std::vector<std::uint8_t> broken(png.begin(), png.begin() + 33);
    const std::uint8_t emptyIdat[] = {0, 0, 0, 0, 'I', 'D', 'A', 'T', 0x35, 0xAF, 0x06, 0x1E};
    broken.insert(broken.end(), std::begin(emptyIdat), std::end(emptyIdat));
    // A chunk without data is 12 bytes long (length, type, checksum), so the last 12 bytes of the
    // good file are its whole end chunk.
    broken.insert(broken.end(), png.end() - 12, png.end());  // IEND
    // Built from iterators, the string keeps its full length even though the data contains zero
    // bytes.
    Write("Icons/Broken.png", std::string(broken.begin(), broken.end()));
    Write("Icons/Good.png", std::string(png.begin(), png.end()));
    Write("Catalogue.json", R"({"object": {"name": "Catalogue", "children": [
        {"name": "a", "components": [{"type": "Pictured", "icon": {"asset": "Icons/Broken"}, "other": {"asset": "Icons/Good"}}]},
        {"name": "b", "components": [{"type": "Pictured", "icon": {"asset": "Icons/Gone"}, "other": {"asset": "Icons/Good"}}]}]}})");

    // Starts before the load, since the lines to be counted are written while the catalogue is
    // being read.
    ScopedLogCapture capture;
    GameObject* catalogue = world.resources().LoadTemplate("Catalogue");
    ASSERT_NE(catalogue, nullptr);
    // Exactly two lines: one for the broken icon, one for the missing one, none for the good
    // picture named twice. It is an ASSERT because the messages below index both lines.
    ASSERT_EQ(capture.Lines().size(), 2u);
    EXPECT_TRUE(capture.Contains("Icons/Broken")) << capture.Lines()[0].text;
    EXPECT_TRUE(capture.Contains("Catalogue.json: image 'Icons/Gone' is missing")) << capture.Lines()[1].text;
    for (int i = 0; i < 2; ++i) {
        auto* p = catalogue->transform().GetChild(i)->gameObject().GetComponent<Pictured>();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->icon, nullptr);
        ASSERT_NE(p->other, nullptr);
        // The good picture comes back with the pixel that was encoded, so the failure next to it
        // did not disturb its loading.
        EXPECT_EQ(p->other->rgba, pixel.rgba);
    }
}

}  // namespace isle::test
