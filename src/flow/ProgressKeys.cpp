// ProgressKeys: key texts, the level open rule and the shared star rules.
#include "flow/ProgressKeys.h"

#include <algorithm>
#include <limits>

#include "platform/data/prefs/Prefs.h"

namespace dj {

// Builds the store keys from fixed text plus a number or id, and puts the level and star rules on
// top of them. Changing a key's spelling would orphan the values already saved under it.
std::string ProgressKeys::LevelStars(int level) { return "LevelStars_" + std::to_string(level); }
std::string ProgressKeys::LevelUnlocked(int level) { return "LevelUnlocked_" + std::to_string(level); }
std::string ProgressKeys::PersistentObj(std::string_view uniqueId) {
  return "PersistentObj_" + std::string(uniqueId);
}
std::string ProgressKeys::VehicleUnlocked(int index) { return "VehicleUnlocked_" + std::to_string(index); }
std::string ProgressKeys::VehicleIdUnlocked(std::string_view vehicleId) { return std::string(vehicleId) + "_Unlocked"; }
std::string ProgressKeys::LevelScene(int level) { return "Level" + std::to_string(level); }

bool ProgressKeys::IsLevelOpen(int level) {
  // Level 1 never reads the store; for other levels a stored value other than 1 counts as closed.
  return level == 1 || Prefs::GetInt(LevelUnlocked(level), 0) == 1;
}

int ProgressKeys::StoredStars(int level) { return Prefs::GetInt(LevelStars(level), 0); }

// The tighter limit is tested first: with limits 60 and 90, 60 s gives 3, 75 s gives 2 and 91 s
// gives 1.
int ProgressKeys::StarsByElapsedTime(float seconds, float maxTimeFor3Stars, float maxTimeFor2Stars) {
  if (seconds <= maxTimeFor3Stars) return 3;
  if (seconds <= maxTimeFor2Stars) return 2;
  return 1;
}

int ProgressKeys::SaturatingAdd(int a, long long b) {
  // |b| beyond the int range already saturates; clamping it first keeps the sum exact.
  b = std::max<long long>(std::min<long long>(b, 1LL << 40), -(1LL << 40));
  // The sum is taken in 64 bits: 2147483000 + 1000 is 2147484000, above the int maximum, so
  // 2147483647 is returned.
  const long long sum = static_cast<long long>(a) + b;
  if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(sum);
}

void ProgressKeys::SaveBestStars(int level, int stars) {
  const std::string key = LevelStars(level);
  // A stored 2 survives a later 1 and is replaced by 3; a result of 0 is never written.
  if (Prefs::GetInt(key, 0) < stars) Prefs::SetInt(key, stars);
}

}  // namespace dj
