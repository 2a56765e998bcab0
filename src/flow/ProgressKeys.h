// ProgressKeys: the preference-store keys of the level run and the level menus, and the
// two star rules shared by the win-panel components. Every key is written exactly as the
// saved games know it ("LevelStars_3", "LevelUnlocked_4", "PersistentObj_gate").
#pragma once

#include <string>
#include <string_view>

namespace dj {

struct ProgressKeys {
  static constexpr std::string_view kCash = "Cash";
  static constexpr std::string_view kSelectedVehicle = "SelectedVehicle";

  /// "LevelStars_" + level in decimal (no leading zeros, a minus sign when negative).
  static std::string LevelStars(int level);
  /// "LevelUnlocked_" + level in decimal.
  static std::string LevelUnlocked(int level);
  /// "PersistentObj_" + the event target's uniqueID.
  static std::string PersistentObj(std::string_view uniqueId);
  /// The scene of level n: "Level" + n in decimal.
  static std::string LevelScene(int level);

  /// Level 1 is always open; level n > 1 is open exactly when "LevelUnlocked_n" holds 1.
  static bool IsLevelOpen(int level);
  /// "LevelStars_n" as stored (default 0; not clamped).
  static int StoredStars(int level);

  /// Elapsed-time rule of the win panels: 3 up to and including `maxTimeFor3Stars`
  /// seconds, else 2 up to and including `maxTimeFor2Stars`, else 1.
  static int StarsByElapsedTime(float seconds, float maxTimeFor3Stars, float maxTimeFor2Stars);
  /// a + b limited to the int range, so a huge stored balance cannot wrap around.
  static int SaturatingAdd(int a, long long b);

  /// Best-only save: writes `stars` under "LevelStars_<level>" only when the stored value
  /// (default 0) is lower.
  static void SaveBestStars(int level, int stars);
};

}  // namespace dj
