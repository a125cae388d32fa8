/*
 * Runs the preference store against real files in a temporary folder. A typical test sets values,
 * saves, and opens a second store on the same folder, so that it checks what reached the disk and
 * not what the first store remembers. The failure tests put a broken file or an obstacle in the
 * way, then compare the captured log lines, the files left behind and the store's own flags. A log
 * capture has to exist before the call whose lines it counts, and a setting has to be saved before
 * another store can see it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/TempDir.h"

namespace isle {
namespace {

namespace fs = std::filesystem;
using testutil::ReadFile;
using testutil::TempDir;
using testutil::WriteFile;

// Comparing with == would take -0.0f for 0.0f and would call a NaN different from itself, so the
// bytes are compared instead.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(PreferenceStore, EveryKindRoundTripsThroughTheFile) {
    TempDir dir;
    // These are values a text format easily loses: a negative zero, a denormal, the infinities and
    // NaN, which JSON numbers cannot express, and fractions that need enough digits to come back
    // exactly.
    const float floats[] = {0.1f, -0.0f, 1.0e-45f /* smallest denormal */, std::numeric_limits<float>::max(),
                            3.14159274f, std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()};
    {
        PreferenceStore store = PreferenceStore::Open(dir.Path());
        ASSERT_TRUE(store.IsPersistent());
        store.SetInt("LEVEL1", 3);
        store.SetInt("min", std::numeric_limits<std::int32_t>::min());
        store.SetInt("max", std::numeric_limits<std::int32_t>::max());
        for (size_t i = 0; i < std::size(floats); ++i) store.SetFloat("f" + std::to_string(i), floats[i]);
        store.SetString("Name1", "Ада 김 李 \"quoted\"\n\\");
        store.SetString("empty", "");
        // The length is given because the key has a zero byte in it. Without the 7 the string
        // would end at "nul" and the test would not cover such keys.
        store.SetString(std::string("nul\0key", 7), "v");
        store.SetInt("kind changes", 5);
        store.SetString("kind changes", "now a string");
        ASSERT_TRUE(store.Save());
    }

    // Reading the file with a plain JSON parser pins the format itself. A round trip alone would
    // still pass if writer and reader changed together, and files already saved would become
    // unreadable.
    auto doc = nlohmann::json::parse(ReadFile(dir / "prefs.json"));
    EXPECT_EQ(doc["format"], "islefall-prefs");
    EXPECT_EQ(doc["version"], 1);
    // Each value is wrapped in an object whose one member names its kind, here {"int": 3}. That is
    // how the kind survives a restart.
    EXPECT_EQ(doc["values"]["LEVEL1"], nlohmann::json({{"int", 3}}));

    PreferenceStore again = PreferenceStore::Open(dir.Path());
    EXPECT_FALSE(again.IsDirty());
    EXPECT_EQ(again.GetInt("LEVEL1"), 3);
    EXPECT_EQ(again.GetInt("min"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(again.GetInt("max"), std::numeric_limits<std::int32_t>::max());
    for (size_t i = 0; i < std::size(floats); ++i)
        EXPECT_TRUE(SameBits(again.GetFloat("f" + std::to_string(i)), floats[i])) << "float #" << i;
    EXPECT_EQ(again.GetString("Name1"), "Ада 김 李 \"quoted\"\n\\");
    EXPECT_TRUE(again.HasKey("empty"));
    // The default passed here is not empty, so a stored empty string can be told from a missing
    // key.
    EXPECT_EQ(again.GetString("empty", "default"), "");
    EXPECT_EQ(again.GetString(std::string("nul\0key", 7)), "v");
    EXPECT_EQ(again.GetString("kind changes"), "now a string");
}

TEST(PreferenceStore, AKeyHoldsOneKindAndOtherGettersGiveTheDefault) {
    ScopedLogCapture capture;
    // A store made without Open has no folder. It holds values in memory, and its Save returns
    // false.
    PreferenceStore store;
    store.SetInt("a", 7);
    EXPECT_EQ(store.GetInt("a", -1), 7);
    EXPECT_EQ(store.GetFloat("a", 2.5f), 2.5f);
    EXPECT_EQ(store.GetString("a", "def"), "def");
    // Setting another kind replaces the old value. The key does not hold an int and a float side
    // by side, so the int getter goes back to its default.
    store.SetFloat("a", 1.5f);
    EXPECT_EQ(store.GetInt("a", -1), -1);
    EXPECT_EQ(store.GetFloat("a"), 1.5f);
    EXPECT_EQ(store.GetInt("missing", 42), 42);

    store.SetString("b", "x");
    store.DeleteKey("a");
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_TRUE(store.HasKey("b"));
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("b"));

    // Strings JSON cannot carry are refused at once, not at the next save.
    store.SetString("bad value", "\xff\xfe");
    store.SetInt("bad key \xc0\xaf", 1);
    EXPECT_FALSE(store.HasKey("bad value"));
    EXPECT_EQ(capture.Count("not valid UTF-8"), 2u);
    EXPECT_FALSE(store.Save()) << "an in-memory store has nowhere to save";
}

TEST(PreferenceStore, SettersWriteNothingUntilTheEndOfFrameSave) {
    TempDir dir;
    const fs::path file = dir / "prefs.json";
    PreferenceStore store = PreferenceStore::Open(dir.Path());
    int saves = 0;
    // The hook counts saves that succeeded. The failure test below relies on its count standing
    // still while saves fail.
    store.SetAfterSaveHook([&] { ++saves; });
    EXPECT_FALSE(store.IsDirty());

    store.SetInt("LEVEL1", 1);
    EXPECT_TRUE(store.IsDirty());
    EXPECT_FALSE(fs::exists(file));

    store.SaveIfDirty();
    EXPECT_FALSE(store.IsDirty());
    EXPECT_EQ(PreferenceStore::Open(dir.Path()).GetInt("LEVEL1"), 1);
    EXPECT_EQ(saves, 1);

    // Clean frames, and setting a value a key already holds, cost no write.
    fs::remove(file);
    store.SetInt("LEVEL1", 1);
    store.DeleteKey("never set");
    for (int frame = 0; frame < 5; ++frame) store.SaveIfDirty();
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(saves, 1);

    store.SetFloat("zero", 0.0f);
    store.SaveIfDirty();
    // The comparison that decides whether a value changed has to tell -0.0f from 0.0f, or this set
    // would be skipped as no change.
    store.SetFloat("zero", -0.0f);  // a different value on disk
    EXPECT_TRUE(store.IsDirty());
    store.DeleteAll();
    store.SaveIfDirty();
    // The first save, the one for 0.0f, and a single one covering both the -0.0f and the DeleteAll
    // make three. Changes within a frame share one write.
    EXPECT_EQ(saves, 3);
    EXPECT_FALSE(PreferenceStore::Open(dir.Path()).HasKey("LEVEL1"));
}

// Each case puts an obstacle in the save's way after a good save exists.
struct SaveObstacle {
    const char* name;
    void (*place)(const fs::path& dir);
};

// The two obstacles stop a save at different stages. A folder at the temp path prevents the new
// contents from being written at all, while a folder at the final path lets them be written and
// then fails the rename, which leaves a temp file to clean up.
TEST(PreferenceStore, AFailedSaveKeepsThePreviousFileAndStaysDirty) {
    const SaveObstacle cases[] = {
        {"temp path is a folder", [](const fs::path& d) { fs::create_directory(d / "prefs.json.tmp"); }},
        {"rename target is a folder", [](const fs::path& d) {
             // The good file is moved aside before a folder takes its name, so its contents can
             // still be compared later.
             fs::rename(d / "prefs.json", d / "good");
             fs::create_directories(d / "prefs.json" / "inside");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        PreferenceStore store = PreferenceStore::Open(dir.Path());
        int saves = 0;
        store.SetAfterSaveHook([&] { ++saves; });
        store.SetInt("LEVEL1", 1);
        ASSERT_TRUE(store.Save());
        const std::string good = ReadFile(dir / "prefs.json");
        c.place(dir.Path());

        ScopedLogCapture capture;
        store.SetInt("LEVEL1", 2);
        EXPECT_FALSE(store.Save());
        EXPECT_FALSE(store.Save());
        // This lasts for three retry intervals, so the end-of-frame save tries again and fails
        // during the loop. Together with the two direct saves that is still one run of failures,
        // and so one warning.
        for (int frame = 0; frame < 3 * PreferenceStore::kRetryIntervalFrames; ++frame) store.SaveIfDirty();
        EXPECT_TRUE(store.IsDirty());
        EXPECT_EQ(saves, 1);
        EXPECT_EQ(capture.Count("saving"), 1u) << "one warning per run of failures, not one per frame";

        // Where the last good file is depends on the obstacle: under "good" if a folder took its
        // name, otherwise in its usual place.
        const fs::path oldFile = fs::is_directory(dir / "prefs.json") ? dir / "good" : dir / "prefs.json";
        EXPECT_EQ(ReadFile(oldFile), good);
        // This asks for a regular file because in the first case the obstacle itself, a folder,
        // still exists at that path.
        EXPECT_FALSE(fs::is_regular_file(dir / "prefs.json.tmp")) << "no temp file left behind";

        // Once the obstacle is gone the next end-of-frame save gets through.
        fs::remove_all(dir / "prefs.json.tmp");
        if (fs::is_directory(dir / "prefs.json")) fs::remove_all(dir / "prefs.json");
        // One whole interval is enough wherever the retry count stood when the obstacle went. The
        // store is clean after the save that succeeds, so the remaining frames add none and the
        // total is 2.
        for (int frame = 0; frame < PreferenceStore::kRetryIntervalFrames; ++frame) store.SaveIfDirty();
        EXPECT_FALSE(store.IsDirty());
        EXPECT_EQ(saves, 2);
        EXPECT_EQ(PreferenceStore::Open(dir.Path()).GetInt("LEVEL1"), 2);
    }
}

struct BadFile {
    const char* name;
    std::string contents;
    const char* problem;  // a fragment the log line must contain
};

TEST(PreferenceStore, AnUnusableFileIsLoggedOnceKeptAsBackupAndDefaultsAreUsed) {
    const BadFile cases[] = {
        {"not json", "LEVEL1=3", "not valid JSON"},
        {"truncated", R"({"format":"islefall-prefs","version":1,"values":{"LEVEL1":{"int":3})", "not valid JSON"},
        {"empty", "", "not valid JSON"},
        {"array", "[1,2]", "top level"},
        {"foreign", R"({"format":"other","version":1,"values":{}})", "\"format\""},
        {"no version", R"({"format":"islefall-prefs","values":{}})", "\"version\""},
        {"newer version", R"({"format":"islefall-prefs","version":9,"values":{}})", "newer"},
        {"values not object", R"({"format":"islefall-prefs","version":1,"values":[]})", "\"values\""},
        // The parser refuses numbers past the double range with another exception than a syntax error.
        {"number past double", "1e309", "number overflow"},
        {"float past double", R"({"format":"islefall-prefs","version":1,"values":{"LEVEL1":{"int":3},"v":{"float":1e400}}})",
         "number overflow"},
        {"int past double", R"({"format":"islefall-prefs","version":1,"values":{"LEVEL1":{"int":-1e999}}})",
         "number overflow"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path file = dir / "prefs.json";
        WriteFile(file, c.contents);
        ScopedLogCapture capture;
        PreferenceStore store = PreferenceStore::Open(dir.Path());
        // Stops the test before Lines()[0] is read from an empty list.
        ASSERT_EQ(capture.Lines().size(), 1u);
        EXPECT_EQ(capture.Lines()[0].level, LogLevel::Error);
        EXPECT_TRUE(capture.Contains(file.string()));
        EXPECT_TRUE(capture.Contains(c.problem)) << capture.Lines()[0].text;
        EXPECT_EQ(ReadFile(dir / "prefs.json.corrupt"), c.contents);
        // The truncated file and two of the overflowing ones contain a readable LEVEL1 of 3. It
        // must not be picked up, because a file that fails to parse is refused as a whole.
        EXPECT_FALSE(store.HasKey("LEVEL1"));
        // A bad file does not make the folder unusable. Once the backup exists the store can save
        // over the old name.
        EXPECT_TRUE(store.IsPersistent());
        store.SetInt("LEVEL1", 1);
        EXPECT_TRUE(store.Save());
    }
}

TEST(PreferenceStore, ALaterCorruptFileDoesNotOverwriteAnEarlierBackup) {
    TempDir dir;
    ScopedLogCapture capture;
    WriteFile(dir / "prefs.json", "first");
    // Opening alone makes the backup, so the store is dropped at once. The second bad file finds
    // the name taken and gets the suffix .1.
    PreferenceStore::Open(dir.Path());
    WriteFile(dir / "prefs.json", "second");
    PreferenceStore::Open(dir.Path());
    EXPECT_EQ(ReadFile(dir / "prefs.json.corrupt"), "first");
    EXPECT_EQ(ReadFile(dir / "prefs.json.corrupt.1"), "second");
    EXPECT_TRUE(capture.Contains("prefs.json.corrupt.1"));
}

// Two of the seven entries are good. The five dropped ones are a string given as an int,
// 4294967296, which is beyond the 32-bit maximum of 2147483647, an entry with two kinds, 1.5 as an
// int, and 1e300, which fits a double but not a float.
TEST(PreferenceStore, BadEntriesAreDroppedAndTheRestKept) {
    TempDir dir;
    const std::string contents = R"({"format":"islefall-prefs","version":1,"values":{
        "good": {"int": 3},
        "a text int": {"int": "3"},
        "too big": {"int": 4294967296},
        "two kinds": {"int": 1, "float": 2.0},
        "fraction": {"int": 1.5},
        "huge float": {"float": 1e300},
        "name": {"string": "x"}}})";
    WriteFile(dir / "prefs.json", contents);
    ScopedLogCapture capture;
    PreferenceStore store = PreferenceStore::Open(dir.Path());
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_TRUE(capture.Contains("dropped 5 bad entries"));
    EXPECT_TRUE(capture.Contains((dir / "prefs.json").string()));
    EXPECT_EQ(store.GetInt("good"), 3);
    EXPECT_EQ(store.GetString("name"), "x");
    EXPECT_FALSE(store.HasKey("too big"));
    EXPECT_FALSE(store.HasKey("huge float"));
    // The backup is the whole original text, so the dropped entries can still be recovered by hand
    // after the cleaned file is saved.
    EXPECT_EQ(ReadFile(dir / "prefs.json.corrupt"), contents);

    // The cleaned values go back to disk at the end of the first frame, so the
    // next start neither complains nor makes another backup.
    store.SaveIfDirty();
    ScopedLogCapture next;
    EXPECT_EQ(PreferenceStore::Open(dir.Path()).GetInt("good"), 3);
    EXPECT_TRUE(next.Lines().empty());
}

TEST(PreferenceStore, AFolderThatCannotBeUsedWarnsOnceAndWorksInMemory) {
    // Tests run as root, where permission bits stop nothing: the folder is
    // made unusable by a file where a folder should be, or a folder where the
    // temp file should be.
    struct Case {
        const char* name;
        // Sets up the obstacle under the temporary folder and returns the data folder to open,
        // which need not exist.
        fs::path (*prepare)(const fs::path& tmp);
    };
    const Case cases[] = {
        {"under a regular file", [](const fs::path& tmp) {
             WriteFile(tmp / "a file", "x");
             return tmp / "a file" / "sub";
         }},
        {"temp file blocked", [](const fs::path& tmp) {
             fs::create_directories(tmp / "data" / "prefs.json.tmp");
             return tmp / "data";
         }},
#ifndef __EMSCRIPTEN__  // the browser's file system has no pipes
        // Opening a pipe with no reader for writing would wait for ever.
        {"a pipe at the temp path", [](const fs::path& tmp) {
             fs::create_directories(tmp / "data");
             // EXPECT is used because the ASSERT macros return without a value, which does not
             // compile in a function that returns a path.
             EXPECT_EQ(::mkfifo((tmp / "data" / "prefs.json.tmp").c_str(), 0644), 0);
             return tmp / "data";
         }},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir tmp;
        const fs::path dataDir = c.prepare(tmp.Path());
        ScopedLogCapture capture;
        PreferenceStore store = PreferenceStore::Open(dataDir);
        // The store already knows after Open that it cannot save, so the player is warned at the
        // start and not at the first save.
        EXPECT_FALSE(store.IsPersistent());
        ASSERT_EQ(capture.Lines().size(), 1u);
        EXPECT_EQ(capture.Lines()[0].level, LogLevel::Warning);
        EXPECT_TRUE(capture.Contains(dataDir.string()));

        store.SetInt("LEVEL1", 4);
        // Many frames with unsaved changes must add nothing to the log. The line count below is
        // still the one from Open, even after the direct Save.
        for (int frame = 0; frame < 200; ++frame) store.SaveIfDirty();
        EXPECT_FALSE(store.Save());
        EXPECT_EQ(store.GetInt("LEVEL1"), 4);
        EXPECT_EQ(capture.Lines().size(), 1u);
        // A path below a regular file counts as not found, so this gives false in the first case
        // too and does not throw.
        EXPECT_FALSE(fs::exists(dataDir / "prefs.json"));
    }
}

TEST(PreferenceStore, AValueReadAsAnotherKindIsReportedOncePerKey) {
    TempDir dir;
    WriteFile(dir / "prefs.json", R"({"format":"islefall-prefs","version":1,"values":{
        "LEVEL1": {"string": "7"}, "Tops1": {"float": 2.5}, "Name1": {"int": 4}}})");
    ScopedLogCapture capture;
    PreferenceStore store = PreferenceStore::Open(dir.Path());
    EXPECT_TRUE(capture.Lines().empty()) << "each entry is well formed on its own";
    // Three keys read three times each make nine mismatched reads but three lines. The values are
    // not converted: the string "7" does not become 7, and 2.5 does not become 2.
    for (int read = 0; read < 3; ++read) {
        EXPECT_EQ(store.GetInt("LEVEL1", 1), 1);
        EXPECT_EQ(store.GetInt("Tops1", 0), 0);
        EXPECT_EQ(store.GetString("Name1", "Player"), "Player");
    }
    ASSERT_EQ(capture.Lines().size(), 3u);
    EXPECT_EQ(capture.Lines()[0].level, LogLevel::Error);
    EXPECT_TRUE(capture.Contains("\"LEVEL1\" holds a string where an int is read"));
    EXPECT_TRUE(capture.Contains("\"Tops1\" holds a float where an int is read"));
    EXPECT_TRUE(capture.Contains("\"Name1\" holds an int where a string is read"));
    EXPECT_EQ(store.GetString("LEVEL1"), "7") << "the value itself is kept";
}

// A link planted at the temp path, to a file or to nowhere: opening the store
// and saving must neither truncate the file nor create the missing one.
TEST(PreferenceStore, NothingIsWrittenThroughALinkAtTheTempPath) {
    for (bool dangling : {false, true}) {
        SCOPED_TRACE(dangling ? "dangling link" : "link to a file");
        TempDir dir;
        const fs::path victim = dir / "elsewhere" / "victim";
        if (!dangling) WriteFile(victim, "precious");
        else fs::create_directories(victim.parent_path());
        fs::create_directories(dir / "data");
        // The link takes the exact name the store uses for its temp file. Opening that name for
        // writing in the ordinary way would follow the link and truncate or create the victim.
        fs::create_symlink(victim, dir / "data" / "prefs.json.tmp");

        ScopedLogCapture capture;
        PreferenceStore store = PreferenceStore::Open(dir / "data");
        store.SetInt("LEVEL1", 2);
        EXPECT_FALSE(store.Save());
        ASSERT_EQ(capture.Lines().size(), 1u);
        EXPECT_TRUE(capture.Contains("symbolic link")) << capture.Lines()[0].text;
        if (dangling) EXPECT_FALSE(fs::exists(victim));
        else EXPECT_EQ(ReadFile(victim), "precious");
        // The store refuses the link but does not delete it, since it did not put it there.
        EXPECT_TRUE(fs::is_symlink(dir / "data" / "prefs.json.tmp"));
        EXPECT_FALSE(fs::exists(dir / "data" / "prefs.json"));

        // With the link gone the next attempt saves.
        fs::remove(dir / "data" / "prefs.json.tmp");
        // The same store object saves here, with the value set while the link was in the way. It
        // need not be opened again.
        EXPECT_TRUE(store.Save());
        EXPECT_EQ(PreferenceStore::Open(dir / "data").GetInt("LEVEL1"), 2);
    }
}

// A player may keep the file elsewhere (a synced folder) behind a link: saves
// replace the file the link points to, and the link stays a link.
TEST(PreferenceStore, ALinkedFileIsSavedThroughItsLink) {
    TempDir dir;
    const fs::path real = dir / "synced" / "islefall.json";
    {
        // A store writes the first file so that its format is right. It is then renamed, so that
        // the link leads to a name the store would not choose itself.
        PreferenceStore first = PreferenceStore::Open(dir / "synced");
        first.SetInt("LEVEL1", 4);
        ASSERT_TRUE(first.Save());
    }
    fs::rename(dir / "synced" / "prefs.json", real);
    fs::create_directories(dir / "data");
    fs::create_symlink(real, dir / "data" / "prefs.json");

    ScopedLogCapture capture;
    PreferenceStore store = PreferenceStore::Open(dir / "data");
    EXPECT_EQ(store.GetInt("LEVEL1"), 4);
    store.SetInt("LEVEL1", 5);
    ASSERT_TRUE(store.Save());
    EXPECT_TRUE(capture.Lines().empty());
    // Renaming a temp file onto the link would replace the link with a regular file and leave the
    // synced copy out of date. The contents of the real file are checked below for the same
    // reason.
    EXPECT_TRUE(fs::is_symlink(dir / "data" / "prefs.json"));
    EXPECT_EQ(PreferenceStore::Open(dir / "synced").HasKey("LEVEL1"), false) << "no prefs.json was made there";
    EXPECT_EQ(nlohmann::json::parse(ReadFile(real))["values"]["LEVEL1"], nlohmann::json({{"int", 5}}));
    EXPECT_FALSE(fs::exists(dir / "synced" / "islefall.json.tmp"));

    // A link that leads nowhere cannot be saved through: the save says so and
    // nothing is created at the far end.
    fs::remove(real);
    ScopedLogCapture dangling;
    store.SetInt("LEVEL1", 6);
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(dangling.Contains("leads nowhere"));
    EXPECT_FALSE(fs::exists(real));
}

// Encoding is linear in the number of keys (the figures are in core_bench):
// with the quadratic encoder of old this case took minutes.
TEST(PreferenceStore, ManyKeysRoundTrip) {
    TempDir dir;
    constexpr int kKeys = 200'000;
    {
        PreferenceStore store = PreferenceStore::Open(dir.Path());
        // Each key's number is also its value, so the first and last keys are enough to show that
        // neither end was cut off or shifted.
        for (int i = 0; i < kKeys; ++i) store.SetInt("k" + std::to_string(i), i);
        ASSERT_TRUE(store.Save());
    }
    PreferenceStore again = PreferenceStore::Open(dir.Path());
    EXPECT_EQ(again.GetInt("k0", -1), 0);
    EXPECT_EQ(again.GetInt("k199999", -1), 199'999);
    // Dropped entries would have left the store with something to save, so a clean store also
    // shows that no entry was refused.
    EXPECT_FALSE(again.IsDirty());
}

}  // namespace
}  // namespace isle
