// LevelStarRating: the win panel's stars by the time since the level started, shown at
// once (no animation); keeps the best rating saved.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace dj {

class Image;
class Sprite;

class LevelStarRating : public Component {
  DJ_TYPE(LevelStarRating, Component)
 public:
  std::vector<Ref<Image>> starImages;
  Ref<Sprite> fullStar, emptyStar;
  int levelIndex = 0;            ///< level number of the stars key
  float maxTimeFor3Stars = 60;   ///< s, inclusive
  float maxTimeFor2Stars = 90;   ///< s, inclusive
  float timeTaken = 0;           ///< s since the level started, read before the first frame (state)

  int CalculateStars(float time) const;
  /// Stores `starCount` under "LevelStars_<level>" only when it beats the stored value.
  void SaveStars(int level, int starCount);
  /// Image i shows fullStar when i < starCount, else emptyStar.
  void ShowStars(int starCount);

 public:  // lifecycle
  void Start() override;
};

}  // namespace dj
