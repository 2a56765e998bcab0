// ProgressKeys: the game's own preference-store keys (the one table every component
// reads and writes through), the level open rule and the star rules shared by the
// win-panel components. Every key is spelt exactly as saved games know it
// ("LevelStars_3", "LevelUnlocked_4", "PersistentObj_gate", "VehicleUnlocked_2").
#pragma once

#include <string>
#include <string_view>

namespace dj {

struct ProgressKeys {
  /// int: money earned in levels and spent in the shop and on paid actions (default 0).
  static constexpr std::string_view kCash = "Cash";
  /// int: the vehicle carousel's cash manager balance (default 0).
  static constexpr std::string_view kTotalCash = "TotalCash";
  /// int: the game manager's balance (default 0).
  static constexpr std::string_view kPlayerCash = "PlayerCash";
  /// int position in the shop's list, or a vehicleID text written by the carousel; integer
  /// readers then get their default 0.
  static constexpr std::string_view kSelectedVehicle = "SelectedVehicle";
  /// string: the name on the vehicle's DJ sign.
  static constexpr std::string_view kPlayerName = "PlayerName";
  static constexpr std::string_view kDefaultPlayerName = "DJ Player";
  /// float 0..1: music volume (default 1; nothing writes it).
  static constexpr std::string_view kMusicVolume = "MusicVolume";
  /// int: the vehicle package's sample vehicle selection (not read by the levels).
  static constexpr std::string_view kSelectedZVKVehicle = "SelectedZVKVehicle";

  /// "LevelStars_" + level in decimal (no leading zeros, a minus sign when negative).
  static std::string LevelStars(int level);
  /// "LevelUnlocked_" + level in decimal.
  static std::string LevelUnlocked(int level);
  /// "PersistentObj_" + the event target's uniqueID.
  static std::string PersistentObj(std::string_view uniqueId);
  /// "VehicleUnlocked_" + the shop's vehicle index: 1 = owned.
  static std::string VehicleUnlocked(int index);
  /// vehicleID + "_Unlocked" (the carousel's ownership): 1 = owned.
  static std::string VehicleIdUnlocked(std::string_view vehicleId);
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
