// LevelText: the texts of the level run — remaining or elapsed time as "mm:ss" and the
// win panel's lines.
#pragma once

#include <string>

namespace dj {

struct LevelText {
  /// "{0:00}:{1:00}" of floor(seconds / 60) and floor(seconds mod 60): 75.9 → "01:15".
  static std::string MinutesSeconds(float seconds);
};

}  // namespace dj
