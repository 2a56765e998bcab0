// The saved keys are a file format: their exact texts, the level open rule and the
// best-only star save against the store.
#include "flow/ProgressKeys.h"

#include <gtest/gtest.h>

#include <climits>

#include "platform/data/prefs/Prefs.h"

namespace dj {
namespace {

TEST(ProgressKeys, KeyTextsAreThoseOfSavedGames) {
  EXPECT_EQ(ProgressKeys::LevelStars(3), "LevelStars_3");
  EXPECT_EQ(ProgressKeys::LevelUnlocked(12), "LevelUnlocked_12");
  EXPECT_EQ(ProgressKeys::PersistentObj("gate_1"), "PersistentObj_gate_1");
  EXPECT_EQ(ProgressKeys::PersistentObj(""), "PersistentObj_");
  EXPECT_EQ(ProgressKeys::VehicleUnlocked(2), "VehicleUnlocked_2");
  EXPECT_EQ(ProgressKeys::VehicleIdUnlocked("truck"), "truck_Unlocked");
  EXPECT_EQ(ProgressKeys::LevelScene(23), "Level23");
}

TEST(ProgressKeys, OnlyAStoredOneOpensALevel) {
  Prefs::DeleteAll();
  EXPECT_TRUE(ProgressKeys::IsLevelOpen(1));  // open without a key
  struct Case {
    int stored;
    bool open;
  };
  for (const Case& c : {Case{1, true}, Case{2, false}, Case{5, false}, Case{-1, false}, Case{0, false}}) {
    Prefs::SetInt("LevelUnlocked_2", c.stored);
    EXPECT_EQ(ProgressKeys::IsLevelOpen(2), c.open) << c.stored;
  }
  Prefs::SetFloat("LevelUnlocked_3", 1.0f);  // another type reads as the default 0
  EXPECT_FALSE(ProgressKeys::IsLevelOpen(3));
  Prefs::DeleteAll();
}

TEST(ProgressKeys, BestStarsOnlyRise) {
  Prefs::DeleteAll();
  ProgressKeys::SaveBestStars(4, 0);  // not higher than the default 0: nothing written
  EXPECT_FALSE(Prefs::HasKey("LevelStars_4"));
  ProgressKeys::SaveBestStars(4, 2);
  ProgressKeys::SaveBestStars(4, 1);
  EXPECT_EQ(Prefs::GetInt("LevelStars_4"), 2);
  ProgressKeys::SaveBestStars(4, 3);
  EXPECT_EQ(Prefs::GetInt("LevelStars_4"), 3);
  Prefs::DeleteAll();
}

TEST(ProgressKeys, CashSumsSaturateInsteadOfWrapping) {
  EXPECT_EQ(ProgressKeys::SaturatingAdd(100, 100), 200);
  EXPECT_EQ(ProgressKeys::SaturatingAdd(INT_MAX - 10, 100), INT_MAX);
  EXPECT_EQ(ProgressKeys::SaturatingAdd(INT_MIN + 10, -100), INT_MIN);
  EXPECT_EQ(ProgressKeys::SaturatingAdd(0, -static_cast<long long>(INT_MIN)), INT_MAX);
}

}  // namespace
}  // namespace dj
