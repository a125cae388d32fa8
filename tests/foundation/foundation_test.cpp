/*
 * Checks singletons and their destruction hook, the versioned saved data and the resource loader,
 * each on a World built for the test. Destruction is carried out by a later world.Frame, which is
 * why tests step a frame before they look at the result. Saved values are read through DataManager
 * and, in places, straight from world.prefs(), which shows the key really used. The loader tests
 * share a fixture that sets the asset root and the log setting before it adds the loader.
 */
#include <gtest/gtest.h>

#include "flow/DataManager.h"
#include "foundation/AResourcesManager.h"
#include "foundation/JsonArrayCodec.h"
#include "foundation/QVSingleton.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferenceStore.h"
#include "services/QVManager.h"

namespace isle::test {

class Solo : public QVSingleton<Solo> {
    ISLE_COMPONENT(Solo)
};

// Counts calls of the hook through a pointer to the test's own counter, which can still be read
// when the component is gone. Tests that just need some QVBehaviour leave it null.
class Watcher : public QVBehaviour {
    ISLE_COMPONENT(Watcher)
    int* calls = nullptr;
    void OnDestroyNotQuitting() override {
        if (calls) ++*calls;
    }
};

TEST(Registry, ASecondSingletonLosesItsWholeObjectAndResetLetsTheNextOneIn) {
    World world;
    GameObject& a = world.CreateObject("a");
    Solo& first = a.AddComponent<Solo>();
    GameObject& b = world.CreateObject("b");
    b.AddComponent<Solo>();
    // A Ref reads as false once its object is gone, so it can be asked about b after the frame,
    // when the reference b can't.
    Ref<GameObject> doomed = &b;
    world.Frame(0.0f);
    EXPECT_FALSE(doomed);
    EXPECT_EQ(Solo::Instance.get(), &first);

    // The first Solo still exists here; without the reset the next one would be a second singleton
    // and lose its object as b did.
    Solo::ResetInstance();
    Solo& next = world.CreateObject("c").AddComponent<Solo>();
    EXPECT_EQ(Solo::Instance.get(), &next);
}

TEST(Registry, DestructionHookIsQuietOnlyDuringQuit) {
    int calls = 0;
    {
        World world;
        Watcher& w = world.CreateObject("w").AddComponent<Watcher>();
        w.calls = &calls;
        world.Destroy(&w.gameObject());
        world.Frame(0.0f);
        EXPECT_EQ(calls, 1);
        Watcher& q = world.CreateObject("q").AddComponent<Watcher>();
        q.calls = &calls;
        // q is still alive at this point, so it goes down with the world after Quit and must add
        // nothing to the count of 1.
        world.Quit();
    }
    EXPECT_EQ(calls, 1);
}

TEST(Registry, IsInitNeedsTheFiveMainObjectsAndScreenScalesFollowTheReference) {
    World world;
    Watcher& w = world.CreateObject("w").AddComponent<Watcher>();
    world.CreateObject("d").AddComponent<DataManager>();
    EXPECT_FALSE(w.IsInit()) << "no game, resources, player or camera yet";
    world.screen() = {1248, 2688};
    EXPECT_FLOAT_EQ(w.ScreenScaleW(), 1);
    EXPECT_FLOAT_EQ(w.ScreenScaleH(), 1);
    world.screen() = {624, 1344};
    EXPECT_FLOAT_EQ(w.ScreenScaleW(), 0.5f);
    EXPECT_FLOAT_EQ(w.ScreenScaleH(), 0.5f);
}

TEST(Registry, ACallbackWithoutAKeyboardNeverRuns) {
    World world;
    Watcher& w = world.CreateObject("w").AddComponent<Watcher>();
    bool called = false;
    w.OpenKeyboard([&](std::string) { called = true; }, "name");
    world.Frame(0.1f);
    EXPECT_FALSE(called);
}

class DataManagerV2 : public ADataManager {
    ISLE_COMPONENT(DataManagerV2)
    DataManagerV2() : ADataManager({}, 2) {}
};

TEST(SavedData, KeysCarryPrefixAndVersion) {
    World world;
    DataManager& data = world.CreateObject("d").AddComponent<DataManager>();
    DataManagerV2& v2 = world.CreateObject("v2").AddComponent<DataManagerV2>();
    EXPECT_EQ(data.GetInt("LEVEL", 1), 1);
    data.SetInt("LEVEL", 3);
    // Read straight from the store: the name LEVEL is followed by the version, 1. DataManagerV2
    // carries version 2 and so looks under another key.
    EXPECT_EQ(world.prefs().GetInt("LEVEL1", 0), 3);
    EXPECT_EQ(data.GetInt("LEVEL", 1), 3);
    EXPECT_FALSE(v2.HasKey("LEVEL")) << "another version sees none of version 1";
    data.SetInt("flag", 2);
    EXPECT_FALSE(data.GetBool("flag", true)) << "only 1 reads as true";
    EXPECT_FALSE(data.HasKey("never"));
    data.GetInt("never", 5);
    EXPECT_FALSE(data.HasKey("never")) << "a getter writes nothing";
    data.DeleteAll();
    EXPECT_TRUE(data.HasKey("LEVEL"));
    data.DeleteAll(true);
    EXPECT_FALSE(data.HasKey("LEVEL"));
}

TEST(SavedData, ProgressStartsAtLevelOneAndCharacterZeroIsAlwaysUnlocked) {
    World world;
    DataManager& data = world.CreateObject("d").AddComponent<DataManager>();
    EXPECT_EQ(data.GetLevel(), 1);
    EXPECT_EQ(data.PrevLevel(), 1);
    // PrevLevel above stopped at 1 instead of reaching 0. NextLevel stores the new level as well
    // as returning it, as the GetLevel after it shows.
    EXPECT_EQ(data.NextLevel(), 2);
    EXPECT_EQ(data.GetLevel(), 2);
    EXPECT_EQ(data.GetPseudo(), "Player");
    EXPECT_EQ(data.GetNumCharacter(), -1);
    EXPECT_TRUE(data.IsUnlockNumCharacter(0));
    EXPECT_EQ(world.prefs().GetInt("NUMCHARACTER01", 0), 1);
    EXPECT_FALSE(data.IsUnlockNumCharacter(5));
    data.UnlockNumCharacter(5);
    EXPECT_TRUE(data.IsUnlockNumCharacter(5));
}

struct Score {
    std::string name;
    int points = 0;
    std::vector<float> times;
    // One function serves both writing and reading, since it hands out the fields by reference. A
    // field missing here would not reach the JSON and would come back with its default value.
    void VisitFields(FieldVisitor& v) {
        v("name", name);
        v("points", points);
        v("times", times);
    }
    bool operator==(const Score&) const = default;
};

TEST(SavedData, RecordsAndArraysRoundTripThroughTheStore) {
    EXPECT_EQ(JsonArrayCodec::ToJson(std::vector<Score>{}), "[]");
    EXPECT_TRUE(JsonArrayCodec::FromJson<Score>("[]").empty());
    std::vector<Score> scores{{"Ana", 3, {1.5f}}, {"Bo", 7, {}}};
    std::string text = JsonArrayCodec::ToJson(scores);
    EXPECT_EQ(text.front(), '[');
    EXPECT_EQ(JsonArrayCodec::FromJson<Score>(text), scores);

    World world;
    DataManager& data = world.CreateObject("d").AddComponent<DataManager>();
    data.SetArray("scores", scores);
    EXPECT_EQ(data.GetArray<Score>("scores"), scores);
    data.SetObject("best", scores[1]);
    EXPECT_EQ(data.GetObject<Score>("best"), scores[1]);
    EXPECT_EQ(data.GetObject<Score>("none"), Score{});
}

class Loader : public AResourcesManager {
    ISLE_COMPONENT(Loader)
};

class ResourceLoading : public ::testing::Test {
protected:
    World world;
    Loader* loader = nullptr;
    void SetUp() override {
        world.SetAssetRoot("tests/fixtures/content");
        GameObject& services = world.CreateObject("QVManager");
        services.AddComponent<QVManager>().activeLogs = 1;
        loader = &world.CreateObject("loader").AddComponent<Loader>();
    }
};

TEST_F(ResourceLoading, SeriesStopAtTheFirstGapAndFoldersLoadWhole) {
    ScopedLogCapture capture;
    // The series counts up from 0 and stops at the missing Item3: Item0 to Item2 make 3, and a
    // start at 1 leaves 2. The folder load further down does not depend on the numbering, so it
    // also finds Item4 and returns 4.
    EXPECT_EQ(loader->LoadIterator<TextAsset>("Series/Item").size(), 3u);
    auto fromOne = loader->LoadIterator<TextAsset>("Series/Item", 1);
    ASSERT_EQ(fromOne.size(), 2u);
    EXPECT_EQ(fromOne[0]->text, "item 1\n");
    EXPECT_TRUE(capture.Contains("[Gearloft - Ressource Loader] [Series/Item] : 3 TextAsset load !"));
    EXPECT_TRUE(loader->LoadDictionary<TextAsset>("Empty").empty());
    EXPECT_TRUE(capture.Contains("[Gearloft - Ressource Loader] [Empty] : 0 TextAsset load !"));
    auto items = loader->LoadDictionary<TextAsset>("Series");
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items["Item4"]->text, "item 4\n");
    EXPECT_FALSE(loader->LoadJson<Score>("Missing").has_value());
    EXPECT_TRUE(capture.Contains("[JSON]: Missing not found !"));
}

TEST_F(ResourceLoading, TheLoaderIsSilentUnlessItsCategoryAloneIsOn) {
    QVBehaviour::QVMANAGER->activeLogs = 3;  // resources plus another category
    ScopedLogCapture capture;
    // 3 contains the bit of 1, so a bit test would still let the line through; the silence shows
    // that the value has to be exactly 1.
    loader->LoadIterator<TextAsset>("Series/Item");
    EXPECT_FALSE(capture.Contains("Ressource Loader"));
}

TEST_F(ResourceLoading, SeveralUnloadRequestsInOneFrameReleaseOnce) {
    // The release is logged under this category. The switch does not belong to the world, so it is
    // put back before the check; otherwise later tests would run with it on.
    log::EnableCategory(Resources::kLogCategory);
    ScopedLogCapture capture;
    loader->UnloadUnusedAssets();
    loader->UnloadUnusedAssets();
    world.Frame(0.0f);
    // A second frame gives a repeated release the chance to show up in the count.
    world.Frame(0.1f);
    log::EnableCategory(Resources::kLogCategory, false);
    EXPECT_EQ(capture.Count("unused resources"), 1u);
}

}  // namespace isle::test
