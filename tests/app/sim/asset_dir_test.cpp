#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/CommandLine.h"

namespace isle::test {
namespace {

namespace fs = std::filesystem;

// A temporary folder, with or without the Maps/ that marks content; tests
// run from the source tree's root, whose own assets/ is the fallback.
class AssetDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        unsetenv("ISLEFALL_ASSETS");
        root_ = fs::temp_directory_path() / ("islefall-assets-" + std::to_string(::getpid()));
        fs::create_directories(root_ / "content" / "Maps");
        fs::create_directories(root_ / "empty");
    }
    void TearDown() override {
        unsetenv("ISLEFALL_ASSETS");
        fs::remove_all(root_);
    }
    fs::path root_;
};

TEST_F(AssetDirTest, TakesANamedFolderOnlyWhenItHoldsMaps) {
    std::vector<fs::path> looked;
    EXPECT_EQ(LocateAssetDir(root_ / "content", looked), root_ / "content");

    // A named folder without content is an error, not a reason to fall back
    // on some other copy.
    looked.clear();
    EXPECT_FALSE(LocateAssetDir(root_ / "empty", looked));
    EXPECT_EQ(looked, std::vector<fs::path>{root_ / "empty"});

    setenv("ISLEFALL_ASSETS", (root_ / "empty").c_str(), 1);
    looked.clear();
    EXPECT_FALSE(LocateAssetDir({}, looked));
    EXPECT_EQ(looked, std::vector<fs::path>{root_ / "empty"});
    // --assets wins over the environment.
    EXPECT_EQ(LocateAssetDir(root_ / "content", looked), root_ / "content");
}

TEST_F(AssetDirTest, FindsTheWorkingFoldersContentByItself) {
    std::vector<fs::path> looked;
    EXPECT_EQ(LocateAssetDir({}, looked), fs::path("assets"));
}

}  // namespace
}  // namespace isle::test
