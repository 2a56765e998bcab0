// Relative names of data files: what a file may name and what it may not.
#include "platform/data/AssetPath.h"

#include <gtest/gtest.h>

namespace dj {
namespace {

TEST(AssetPath, AcceptsOnlySafeRelativeNames) {
  struct Case {
    const char* path;
    bool ok;
  };
  const Case cases[] = {
      {"ZVK Assets/ZVK_Settings", true}, {"Vehicles/SampleCar", true}, {"Level1", true}, {"a.b/c..d", true},
      {"", false}, {"/etc/passwd", false}, {"../x", false}, {"a/../b", false}, {"a/..", false},
      {"./a", false}, {"a//b", false}, {"a/", false}, {"a\\b", false}, {"..", false},
  };
  for (const Case& c : cases) EXPECT_EQ(static_cast<bool>(AssetPath::Check(c.path)), c.ok) << c.path;
  EXPECT_FALSE(AssetPath::Check(std::string_view("a\0b", 3)));
}

}  // namespace
}  // namespace dj
