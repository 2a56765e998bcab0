// StarAnimator: the win panel's stars by the time since the level started. Before its
// first frame it rates the run (3 / 2 / 1 by two time limits), keeps the best rating
// saved and pops the earned stars one by one in real time (so it also runs paused),
// with fireworks for three stars.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace dj {

class Image;
class Sprite;
class AudioSource;

class StarAnimator : public Component {
  DJ_TYPE(StarAnimator, Component)
 public:
  std::vector<Ref<Image>> stars;     ///< the star images in display order (required)
  Ref<Sprite> fullStar, emptyStar;
  float delayBetweenStars = 0.3f;    ///< s (real time) after each star's pop
  float popScale = 1.4f;             ///< scale at the top of a pop
  float animationDuration = 0.2f;    ///< s (real time) of each half of a pop
  Ref<AudioSource> starSound;        ///< optional, after each pop
  std::vector<Ref<SceneObject>> fireworkFX;  ///< activated (and played) for three stars
  Ref<AudioSource> fireworkSound;    ///< optional, for three stars
  int levelIndex = 0;                ///< level number of the stars key
  float maxTimeFor3Stars = 60;       ///< s, inclusive
  float maxTimeFor2Stars = 90;       ///< s, inclusive

  /// 3 up to maxTimeFor3Stars seconds, 2 up to maxTimeFor2Stars, else 1 (inclusive).
  int CalculateStars(float time) const;
  /// Stores `starCount` under "LevelStars_<level>" only when it beats the stored value.
  void SaveStars(int level, int starCount);
  /// Shows every star empty, waits 0.5 s (real), then fills and pops `starCount` stars.
  Sequence AnimateStars(int starCount);
  /// One pop of `star`: scale 1 → popScale → 1, each half animationDuration seconds.
  Sequence ScaleStar(Ref<SceneObject> star);

 public:  // lifecycle
  void Start() override;
};

}  // namespace dj
