// HousePromo: the content of one house advertisement — which of the game's own levels or
// vehicles it promotes and the words on its panel.
#pragma once

#include <string>

namespace dj {

struct HousePromo {
  enum class Kind { Level, Vehicle };
  Kind kind = Kind::Level;
  std::string target;  ///< the level or vehicle promoted ("Level 4", "Monster Truck")
  std::string title;   ///< headline on the panel
  std::string text;    ///< one line under the headline
  /// Generated sprite shown on the panel (ArtGenerator name: "star", "coin", "gauge"...).
  /// Empty: by kind ("star" for a level, "gauge" for a vehicle).
  std::string art;
};

}  // namespace dj
