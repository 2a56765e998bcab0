// Paths: where the game looks for its assets, in order, for the layouts it runs from.
#include "platform/core/Paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace dj {
namespace {

namespace fs = std::filesystem;

class PathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("djdrive-paths-" + std::to_string(::getpid()));
    fs::create_directories(root / "bin");
  }
  void TearDown() override { fs::remove_all(root); }
  /// A folder that counts as assets (it holds a build list).
  std::string Assets(const fs::path& folder) {
    fs::create_directories(folder);
    std::ofstream(folder / "build.json") << R"({"scenes": []})";
    return folder.lexically_normal().string();
  }
  fs::path root;
};

TEST_F(PathsTest, AssetsAreLookedForBesideTheExecutableBeforeTheSourceTree) {
  const std::string exe = (root / "bin").string();
  const std::string installed = (root / "share/djdrive/assets").lexically_normal().string();
  const std::string beside = (root / "bin/assets").string();

  // Nothing beside the executable: the source tree, as a developer's build runs.
  EXPECT_EQ(Paths::FindAssets(exe, nullptr), DJ_SOURCE_ASSETS);
  // A folder without a build list does not count.
  fs::create_directories(beside);
  EXPECT_EQ(Paths::FindAssets(exe, nullptr), DJ_SOURCE_ASSETS);
  // A copied game: assets/ beside the executable.
  Assets(beside);
  EXPECT_EQ(Paths::FindAssets(exe, nullptr), beside);
  // An installed game (<prefix>/bin/djdrive, <prefix>/share/djdrive/assets) comes first.
  Assets(installed);
  EXPECT_EQ(Paths::FindAssets(exe, nullptr), installed);
  // DJ_ASSETS wins over everything, even without a build list (so what is missing there shows).
  EXPECT_EQ(Paths::FindAssets(exe, "/elsewhere/assets"), "/elsewhere/assets");
  EXPECT_EQ(Paths::FindAssets(exe, ""), installed) << "an empty variable is unset";

  EXPECT_EQ(Paths::AssetCandidates(exe, "/env"),
            (std::vector<std::string>{"/env", installed, beside, DJ_SOURCE_ASSETS}));
}

TEST_F(PathsTest, TheRunningExecutableIsFound) {
  const std::string dir = Paths::executableDir();
  ASSERT_FALSE(dir.empty());
  EXPECT_TRUE(fs::is_directory(dir));
}

}  // namespace
}  // namespace dj
