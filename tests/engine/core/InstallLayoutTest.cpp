// Finding the installed data folder from the program's own place.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "engine/core/InstallLayout.h"

namespace {

namespace fs = std::filesystem;

class InstallLayoutTest : public testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("ll_layout_" + std::to_string(::getpid()) + "_" +
                                             testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    // A prefix with the program in `bin` and, unless told otherwise, its data in share/letterlanes.
    fs::path Install(const fs::path& prefix, const std::string& bin, bool withData = true) {
        fs::create_directories(prefix / bin);
        std::ofstream(prefix / bin / "letterlanes") << "program";
        if (withData) fs::create_directories(prefix / "share" / "letterlanes" / "Scenes");
        return prefix / bin / "letterlanes";
    }

    fs::path root_;
};

TEST_F(InstallLayoutTest, TheDataFolderIsFoundFromTheProgramsFolderWhereverThePrefixIs) {
    struct Case {
        const char* bin;
        const char* dataFromBin;
    } cases[] = {
        {"bin", "../share/letterlanes"}, {"games", "../share/letterlanes"}, {"lib/x/bin", "../../../share/letterlanes"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bin);
        fs::remove_all(root_);
        const fs::path program = Install(root_ / "usr", c.bin);
        EXPECT_EQ(ll::InstalledDataDir(program, c.dataFromBin), root_ / "usr" / "share" / "letterlanes");

        // Unpacked somewhere else, or moved: the same relative path, a new place.
        fs::rename(root_ / "usr", root_ / "moved");
        EXPECT_EQ(ll::InstalledDataDir(root_ / "moved" / c.bin / "letterlanes", c.dataFromBin),
                  root_ / "moved" / "share" / "letterlanes");
        EXPECT_TRUE(ll::InstalledDataDir(program, c.dataFromBin).empty()) << "the old place is gone";
    }
}

TEST_F(InstallLayoutTest, AProgramWithoutADataFolderBesideItIsNotInstalled) {
    // A build tree: build/dev/app/letterlanes has no share/ beside it.
    const fs::path buildTree = Install(root_ / "build" / "dev", "app", false);
    EXPECT_TRUE(ll::InstalledDataDir(buildTree, "../share/letterlanes").empty());
    // A file where the folder should be is no data folder.
    const fs::path odd = Install(root_ / "odd", "bin", false);
    fs::create_directories(root_ / "odd" / "share");
    std::ofstream(root_ / "odd" / "share" / "letterlanes") << "not a folder";
    EXPECT_TRUE(ll::InstalledDataDir(odd, "../share/letterlanes").empty());
    EXPECT_TRUE(ll::InstalledDataDir({}, "../share/letterlanes").empty());
}

// The test program runs from the build tree, so it takes the build's paths, as the game does there.
TEST_F(InstallLayoutTest, FromTheBuildTreeTheBuildsPathsAreUsed) {
    EXPECT_EQ(ll::ProgramPath().filename(), "engine_core_tests");
    EXPECT_TRUE(ll::InstalledDataDir().empty());
    EXPECT_EQ(ll::InstalledOrBuilt("java", "/build/java/some.jar"), "/build/java/some.jar");
    EXPECT_TRUE(fs::is_directory(fs::path(ll::DefaultAssetDir()) / "Scenes")) << ll::DefaultAssetDir();
}

}  // namespace
