// LevelStarRating: elapsed-time rating shown without animation.
#include "flow/LevelStarRating.h"

#include "flow/ProgressKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"

namespace dj {

DJ_REGISTER(LevelStarRating) {
  t.Field("starImages", &LevelStarRating::starImages);
  t.Field("fullStar", &LevelStarRating::fullStar);
  t.Field("emptyStar", &LevelStarRating::emptyStar);
  t.Field("levelIndex", &LevelStarRating::levelIndex);
  t.Field("maxTimeFor3Stars", &LevelStarRating::maxTimeFor3Stars);
  t.Field("maxTimeFor2Stars", &LevelStarRating::maxTimeFor2Stars);
  t.State("timeTaken", &LevelStarRating::timeTaken);
  t.Method("ShowStars", &LevelStarRating::ShowStars);
}

// Each step feeds the next: the time is read once, rated, offered to the store and shown. The
// images get the stars of this run, even when a better count is already stored.
void LevelStarRating::Start() {
  timeTaken = Time::timeSinceLevelLoad();
  const int earned = CalculateStars(timeTaken);
  SaveStars(levelIndex, earned);
  ShowStars(earned);
}

int LevelStarRating::CalculateStars(float time) const {
  return ProgressKeys::StarsByElapsedTime(time, maxTimeFor3Stars, maxTimeFor2Stars);
}

void LevelStarRating::SaveStars(int level, int starCount) { ProgressKeys::SaveBestStars(level, starCount); }

// Fills from the first image on: a count of 2 with three images gives full, full, empty. The index
// is cast to int because comparing it unsigned would turn a count of -1 into a huge number and
// fill the whole row. An unset slot is skipped but still uses up its index.
void LevelStarRating::ShowStars(int starCount) {
  for (size_t i = 0; i < starImages.size(); ++i)
    if (Image* img = starImages[i].get()) img->sprite = static_cast<int>(i) < starCount ? fullStar : emptyStar;
}

}  // namespace dj
