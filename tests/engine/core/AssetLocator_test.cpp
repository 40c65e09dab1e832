/*
 * Checks where the game's asset folder is searched for, and what is reported when none qualifies.
 * Each test shapes a scratch tree with an installed folder, a build tree pointer file or both,
 * then runs the search as if the program lived in the tree's bin folder. The search takes the
 * first place whose catalogue file can be read. Places that fail leave one report line each, in
 * search order, which the tests compare with the expected text.
 */
#include "engine/core/AssetLocator.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/support/ScratchDir.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

constexpr const char* kProbe = "catalogue.json";

// A scratch tree shaped like an install (prefix/bin, prefix/share/game) and a build tree.
class AssetLocatorTest : public ::testing::Test {
  protected:
    // The bin folder has to exist before PointBuildTreeAt can write its file there.
    void SetUp() override { fs::create_directories(bin()); }
    void TearDown() override {
        // Gives back the access that the unreadable catalogue test takes away. Most tests have no
        // such file at this point or need no change, so errors go into ec instead of throwing.
        std::error_code ec;
        fs::permissions(root_ / "share/game" / kProbe, fs::perms::owner_all, ec);
    }
    fs::path bin() const { return root_ / "bin"; }
    // Ends in a slash, the same form that ProgramDir returns.
    std::string programDir() const { return bin().string() + "/"; }
    fs::path MakeAssets(const fs::path& dir) {
        fs::create_directories(dir);
        std::ofstream(dir / kProbe) << "{}";
        return dir;
    }
    // The pointer is a text file beside the program holding one line, the path of the asset
    // folder.
    void PointBuildTreeAt(const fs::path& dir) {
        std::ofstream(bin() / AssetLocator::kBuildTreeFile) << dir.string() << "\n";
    }
    // An empty request means the player named no folder, so the installed and build tree places
    // are searched.
    AssetLocator::Result Find(const std::string& requested = "") {
        return AssetLocator::Find(AssetLocator::Places(requested, "game", programDir()), kProbe);
    }

    // Declared before root_, which is initialised from it.
    test::ScratchDir scratch_{"asset_locator"};
    const fs::path root_ = scratch_.path();
};

TEST_F(AssetLocatorTest, InstalledFolderBesideTheProgramComesFirst) {
    const auto installed = MakeAssets(root_ / "share/game");
    PointBuildTreeAt(MakeAssets(root_ / "src/assets"));
    auto r = Find();
    ASSERT_TRUE(r.root);
    // The root comes back in canonical form, so the expected path is resolved the same way in case
    // the scratch path contains links.
    EXPECT_EQ(*r.root, fs::canonical(installed).string());
    EXPECT_TRUE(r.report.empty());
}

TEST_F(AssetLocatorTest, BuildTreeProgramReadsTheFolderItsPointerNames) {
    const auto source = MakeAssets(root_ / "src/assets");
    PointBuildTreeAt(source);
    auto r = Find();
    ASSERT_TRUE(r.root);
    EXPECT_EQ(*r.root, fs::canonical(source).string());
}

TEST_F(AssetLocatorTest, AFolderNamedByThePlayerIsTheOnlyOneLookedAt) {
    MakeAssets(root_ / "share/game");
    const auto mine = MakeAssets(root_ / "mine");
    auto r = Find(mine.string());
    ASSERT_TRUE(r.root);
    EXPECT_EQ(*r.root, fs::canonical(mine).string());

    // A mistyped folder is reported, not replaced by the installed one.
    r = Find((root_ / "mien").string());
    EXPECT_FALSE(r.root);
    // A single line shows that the valid installed folder was not even tried.
    ASSERT_EQ(r.report.size(), 1u);
    EXPECT_EQ(r.report[0], (root_ / "mien").string() + " (named by --assets): no such folder");
}

TEST_F(AssetLocatorTest, NothingFoundNamesEveryPlaceAndWhatWasWrong) {
    fs::create_directories(root_ / "share/game");  // present but without a catalogue
    auto r = Find();
    EXPECT_FALSE(r.root);
    ASSERT_EQ(r.report.size(), 2u);
    EXPECT_EQ(r.report[0], (root_ / "share/game").string() +
                               " (installed beside the program): no " + kProbe + " in it");
    EXPECT_EQ(r.report[1], programDir() + AssetLocator::kBuildTreeFile +
                               " (the build tree): not run from a build tree");

    // A pointer to a folder that has gone (a deleted checkout) is named with its target.
    PointBuildTreeAt(root_ / "gone");
    // The installed folder still lacks a catalogue, so the search again goes on to the second
    // place.
    r = Find();
    EXPECT_FALSE(r.root);
    ASSERT_EQ(r.report.size(), 2u);
    EXPECT_NE(r.report[1].find((root_ / "gone").string() + " (the build tree's assets, named by"),
              std::string::npos)
        << r.report[1];
    EXPECT_NE(r.report[1].find("no such folder"), std::string::npos);
}

TEST_F(AssetLocatorTest, ACatalogueThatIsAFolderDoesNotCount) {
    // The name exists but is a folder, so testing for existence alone would wrongly accept it.
    fs::create_directories(root_ / "share/game" / kProbe);
    auto r = Find();
    EXPECT_FALSE(r.root);
    EXPECT_NE(r.report[0].find(std::string("no ") + kProbe), std::string::npos);
}

TEST_F(AssetLocatorTest, AnUnreadableCatalogueDoesNotCount) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
    MakeAssets(root_ / "share/game");
    fs::permissions(root_ / "share/game" / kProbe, fs::perms::none);
    auto r = Find();
    EXPECT_FALSE(r.root);
    EXPECT_NE(r.report[0].find("cannot be read"), std::string::npos) << r.report[0];
}

TEST_F(AssetLocatorTest, UnknownProgramFolderIsReported) {
    // Both default places are derived from the program's folder, so without it one line replaces
    // the usual two.
    auto r = AssetLocator::Find(AssetLocator::Places("", "game", ""), kProbe);
    EXPECT_FALSE(r.root);
    ASSERT_EQ(r.report.size(), 1u);
    EXPECT_EQ(r.report[0], "the program's own folder is unknown");
}

TEST(AssetLocator, ProgramDirIsTheFolderOfTheRunningProgram) {
    const std::string dir = AssetLocator::ProgramDir();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.back(), '/');
    EXPECT_EQ(fs::canonical(dir), fs::canonical("/proc/self/exe").parent_path());
}

}  // namespace
}  // namespace engine
