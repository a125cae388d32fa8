/*
 * Checks how logical paths such as "Maps/Map0", given without an extension, become files under one
 * root folder. Resolve tries a list of extensions, the read calls return the contents of what it
 * finds, and ListFolder goes the other way, from files back to logical paths. The tests run on the
 * fixture tree or on a temporary one built in place. Most also count log lines, because a path
 * that is merely absent must stay quiet in Resolve and ListFolder, while a refused one must log.
 */
#include <gtest/gtest.h>

#include "platform/content/AssetFiles.h"
#include "platform/core/Log.h"
#include "platform/prefs/TempDir.h"

namespace isle {
namespace {

namespace fs = std::filesystem;

// Tests run from the repository's root.
AssetFiles Fixtures() { return AssetFiles("tests/fixtures/assets"); }

// Map1 exists as both .txt and .json, so the order of the list alone decides which file is
// returned. Map0 has no .txt, so the search moves on to its second entry.
TEST(AssetFiles, ResolveTakesTheFirstExtensionThatExists) {
    ScopedLogCapture capture;
    AssetFiles assets = Fixtures();
    EXPECT_EQ(assets.Resolve("Maps/Map0", {"txt", "json"}), assets.Root() / "Maps/Map0.json");
    EXPECT_EQ(assets.Resolve("Maps/Map1", {"txt", "json"}), assets.Root() / "Maps/Map1.txt");
    // An extension may be written with or without its leading dot.
    EXPECT_EQ(assets.Resolve("Maps/Map1", {".json", "txt"}), assets.Root() / "Maps/Map1.json");
    // An empty extension appends nothing, so the path has to carry its own.
    EXPECT_EQ(assets.Resolve("Maps/Map1.txt", {""}), assets.Root() / "Maps/Map1.txt");
    EXPECT_EQ(assets.Resolve("Maps/Sub", {""}), std::nullopt) << "a folder is not a file";
    EXPECT_EQ(assets.Resolve("Maps/Map7", {"json"}), std::nullopt);
    EXPECT_EQ(assets.Resolve("Maps/Map0", {}), std::nullopt);
    EXPECT_TRUE(capture.Lines().empty()) << "a missing file is an answer, not an error";
}

TEST(AssetFiles, PathsThatCouldLeaveTheRootAreRefusedWithOneLine) {
    // The explicit length of 15 keeps the embedded zero: 9 characters of "Maps/Map0", the zero,
    // then 5 of ".json". Built from a plain literal, the string would end at the zero and become
    // the valid "Maps/Map0".
    const std::string refused[] = {
        "/etc/passwd", "../assets/Maps/Map0", "Maps/../../x", "Maps/./Map0", "Maps\\Map0",
        "Maps//Map0",  "Maps/",               "Maps/Map\x01", std::string("Maps/Map0\0.json", 15),
        "Maps/Map0\x7f",
    };
    AssetFiles assets = Fixtures();
    for (const auto& path : refused) {
        SCOPED_TRACE(::testing::PrintToString(path));
        // A fresh capture for each path, so the three calls below account for exactly three lines.
        ScopedLogCapture capture;
        EXPECT_EQ(assets.Resolve(path, {"json"}), std::nullopt);
        EXPECT_EQ(assets.ReadText(path, {"json"}), std::nullopt);
        EXPECT_TRUE(assets.ListFolder(path, {"json"}).empty());
        ASSERT_EQ(capture.Lines().size(), 3u) << "one line per refused call";
        EXPECT_EQ(capture.Lines()[0].level, LogLevel::Error);
        EXPECT_EQ(capture.Count("refused logical path"), 3u);
        EXPECT_EQ(capture.Lines()[0].text.find('\x01'), std::string::npos) << "control characters are escaped";
    }
    // "" names the root folder, which can be listed but is not a file.
    ScopedLogCapture capture;
    EXPECT_EQ(assets.Resolve("", {""}), std::nullopt);
    EXPECT_EQ(capture.Count("refused logical path"), 1u);
    // Map0.json exists and "json" comes first, yet one bad entry later in the list fails the whole
    // call.
    EXPECT_EQ(assets.Resolve("Maps/Map0", {"json", "../x"}), std::nullopt);
    EXPECT_TRUE(capture.Contains("refused extension"));
}

TEST(AssetFiles, SymlinksMayStayInsideTheRootButNotLeaveIt) {
    testutil::TempDir tmp;
    const fs::path root = tmp / "assets";
    testutil::WriteFile(root / "Maps/Real.json", "inside");
    testutil::WriteFile(tmp / "secret.json", "outside");
    testutil::WriteFile(tmp / "elsewhere/Map5.json", "outside");
    fs::create_symlink(root / "Maps/Real.json", root / "Maps/Alias.json");
    fs::create_symlink(tmp / "secret.json", root / "Maps/Secret.json");
    fs::create_symlink(tmp / "elsewhere", root / "Away");
    fs::create_directories(tmp / "assets2");
    // A plain text comparison would accept this file, since ".../assets2/Near.json" begins with
    // ".../assets". The check has to respect folder boundaries.
    testutil::WriteFile(tmp / "assets2/Near.json", "a sibling whose name starts like the root's");
    fs::create_symlink(tmp / "assets2/Near.json", root / "Maps/Near.json");

    ScopedLogCapture capture;
    AssetFiles assets(root);
    EXPECT_EQ(assets.ReadText("Maps/Alias", {"json"}), "inside");
    EXPECT_TRUE(capture.Lines().empty());

    EXPECT_EQ(assets.Resolve("Maps/Secret", {"json"}), std::nullopt);
    EXPECT_EQ(assets.Resolve("Maps/Near", {"json"}), std::nullopt);
    EXPECT_EQ(assets.Resolve("Away/Map5", {"json"}), std::nullopt);
    EXPECT_TRUE(assets.ListFolder("Away", {"json"}).empty());
    // One line for each of the three Resolve calls and one for listing the linked folder.
    EXPECT_EQ(capture.Count("outside the asset folder"), 4u);

    // Listing skips the links that leave, naming each, and keeps the rest.
    EXPECT_EQ(assets.ListFolder("Maps", {"json"}), (std::vector<std::string>{"Maps/Alias", "Maps/Real"}));
    // The same capture runs on: the earlier 4, plus one each for the Secret and Near links.
    EXPECT_EQ(capture.Count("outside the asset folder"), 6u);
}

TEST(AssetFiles, ReadGivesTheWholeFileOrOneErrorLine) {
    AssetFiles assets = Fixtures();
    EXPECT_EQ(assets.ReadText("Maps/Map0", {"json"}), "{\"name\": \"Map0\"}\n");
    // The test for being inside the root must not depend on a trailing slash or a leading "./".
    for (const char* root : {"tests/fixtures/assets/", "./tests/fixtures/assets"})
        EXPECT_TRUE(AssetFiles(root).ReadText("Maps/Map0", {"json"})) << "root spelled " << root;
    auto wav = assets.ReadBytes("Sounds/Effects/Pop1", {"ogg", "wav"});
    ASSERT_TRUE(wav);
    EXPECT_EQ(wav->size(), 52u);
    EXPECT_EQ(std::string(wav->begin(), wav->begin() + 4), "RIFF");

    ScopedLogCapture capture;
    // Unlike Resolve, a read reports a missing file, naming the path and every extension it tried.
    EXPECT_EQ(assets.ReadBytes("Sounds/Effects/Pop9", {"ogg", "wav"}), std::nullopt);
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_TRUE(capture.Contains("Sounds/Effects/Pop9"));
    EXPECT_TRUE(capture.Contains("ogg, wav"));
}

TEST(AssetFiles, ListFolderGivesSortedLogicalPathsOfMatchingFiles) {
    ScopedLogCapture capture;
    AssetFiles assets = Fixtures();
    using Names = std::vector<std::string>;
    EXPECT_EQ(assets.ListFolder("Maps", {"json"}), (Names{"Maps/Map0", "Maps/Map1"}));
    EXPECT_EQ(assets.ListFolder("Maps", {"txt", "json"}), (Names{"Maps/Map0", "Maps/Map1"}))
        << "a name with two matching extensions is listed once";
    EXPECT_EQ(assets.ListFolder("Maps", {"md"}), (Names{"Maps/notes"}));
    EXPECT_EQ(assets.ListFolder("Maps/Sub", {"json"}), (Names{"Maps/Sub/Map9"}));
    EXPECT_EQ(assets.ListFolder("", {"json"}), Names{}) << "files only, directly in the folder";
    EXPECT_EQ(assets.ListFolder("Nowhere", {"json"}), Names{});
    EXPECT_EQ(assets.ListFolder("Maps/Map0.json", {"json"}), Names{}) << "a file is not a folder";
    EXPECT_TRUE(capture.Lines().empty());

    // Every listed path resolves with the same extensions.
    for (const auto& path : assets.ListFolder("Maps", {"txt", "json"}))
        EXPECT_TRUE(assets.Resolve(path, {"txt", "json"})) << path;
}

TEST(AssetFiles, ListFolderSkipsNamesThatAreNotLogicalSegments) {
    testutil::TempDir tmp;
    for (const char* name : {"b.json", "a.json", "back\\slash.json", "tab\t.json", ".json", "C.json"})
        testutil::WriteFile(tmp / "Maps" / name, "{}");
    ScopedLogCapture capture;
    AssetFiles assets(tmp.Path());
    // Order is by byte value, so "C" (0x43) sorts before "a" (0x61). The backslash and tab names
    // are dropped, as is ".json", which leaves no name once its extension is removed.
    EXPECT_EQ(assets.ListFolder("Maps", {"json"}), (std::vector<std::string>{"Maps/C", "Maps/a", "Maps/b"}));
    EXPECT_TRUE(capture.Lines().empty());
}

}  // namespace
}  // namespace isle
