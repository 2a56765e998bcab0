// NearestNames: edit distance and the names offered for a mistyped one.
#include "platform/core/text/NearestNames.h"

#include <gtest/gtest.h>

namespace dj {
namespace {

// Checks the edit distance between two names and the suggestion list built for a mistyped name.
// The list puts the closest names first, keeps the given order among equals and leaves out names
// that are much further away.
TEST(NearestNames, EditDistanceCountsSingleByteEditsIgnoringCase) {
  struct Case {
    const char* a;
    const char* b;
    int distance;
  };
  // Level12 to Level21 costs two, since swapped neighbours are not a single edit. Shop and Garage
  // share no letters, so the distance is the longer length, 6.
  const Case cases[] = {{"", "", 0},           {"TestTrack", "TestTrack", 0}, {"testtrack", "TestTrack", 0},
                        {"TestTrak", "TestTrack", 1}, {"Levl1", "Level1", 1},  {"Level12", "Level21", 2},
                        {"", "Menu", 4},       {"Shop", "Garage", 6}};
  for (const Case& c : cases) {
    EXPECT_EQ(EditDistance(c.a, c.b), c.distance) << c.a << " / " << c.b;
    EXPECT_EQ(EditDistance(c.b, c.a), c.distance) << c.b << " / " << c.a;
  }
}

TEST(NearestNames, NearestComeFirstAndTiesKeepTheListOrder) {
  const std::vector<std::string> list = {"Menu", "Level1", "Level2", "Level12", "Shop", "Shop1", "TestTrack"};
  // A close match is not followed by names far from it.
  EXPECT_EQ(NearestNames("TestTrak", list), (std::vector<std::string>{"TestTrack"}));
  // Level1 and Level2 are one edit away and tie, so they keep their list order; Level12 needs two
  // edits and follows.
  EXPECT_EQ(NearestNames("Level3", list), (std::vector<std::string>{"Level1", "Level2", "Level12"}));
  EXPECT_EQ(NearestNames("shop", list, 2), (std::vector<std::string>{"Shop", "Shop1"}));
  EXPECT_EQ(NearestNames("x", {}, 3), std::vector<std::string>{});
  EXPECT_EQ(JoinNames({"A", "B"}), "A, B");
}

}  // namespace
}  // namespace dj
