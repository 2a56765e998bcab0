// StarAnimator: elapsed-time rating, best-only save and the real-time star animation.
#include "flow/StarAnimator.h"

#include "flow/ProgressKeys.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/core/math/Mathf.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"

namespace dj {

// Rates the finished level by time, saves the rating and then plays it out star by star, all from
// Start. The animation runs on real time, so it also plays while the time scale is 0.
DJ_REGISTER(StarAnimator) {
  t.Field("stars", &StarAnimator::stars);
  t.Field("fullStar", &StarAnimator::fullStar);
  t.Field("emptyStar", &StarAnimator::emptyStar);
  t.Field("delayBetweenStars", &StarAnimator::delayBetweenStars);
  t.Field("popScale", &StarAnimator::popScale);
  t.Field("animationDuration", &StarAnimator::animationDuration);
  t.Field("starSound", &StarAnimator::starSound);
  t.Field("fireworkFX", &StarAnimator::fireworkFX);
  t.Field("fireworkSound", &StarAnimator::fireworkSound);
  t.Field("levelIndex", &StarAnimator::levelIndex);
  t.Field("maxTimeFor3Stars", &StarAnimator::maxTimeFor3Stars);
  t.Field("maxTimeFor2Stars", &StarAnimator::maxTimeFor2Stars);
}

void StarAnimator::Start() {
  // The time is taken when this component starts, so it should become active only when the level
  // is over.
  const int earned = CalculateStars(Time::timeSinceLevelLoad());
  // Saved before the animation, so leaving the panel early does not lose the result.
  SaveStars(levelIndex, earned);
  StartSequence(AnimateStars(earned));
}

int StarAnimator::CalculateStars(float time) const {
  return ProgressKeys::StarsByElapsedTime(time, maxTimeFor3Stars, maxTimeFor2Stars);
}

void StarAnimator::SaveStars(int level, int starCount) { ProgressKeys::SaveBestStars(level, starCount); }

Sequence StarAnimator::AnimateStars(int starCount) {
  for (auto& s : stars) {
    if (Image* img = s.get()) {
      img->sprite = emptyStar;
      img->transform().SetLocalScale(Vector3::one());
    }
  }
  co_await WaitForSecondsRealtime(0.5);
  // Never past the end of the list: a panel with fewer images shows what it has.
  const int shown = std::min(starCount, static_cast<int>(stars.size()));
  for (int i = 0; i < shown; ++i) {
    if (Image* img = stars[static_cast<size_t>(i)].get()) {
      img->sprite = fullStar;
      // Waits for the whole pop, so stars appear one after another; each takes about twice
      // animationDuration plus the delay.
      co_await ScaleStar(img->gameObject());
    }
    // Outside the image check: an empty slot still plays its sound and takes its delay.
    if (starSound) starSound->Play();
    co_await WaitForSecondsRealtime(delayBetweenStars);
  }
  // Tests the rating, not the number of images shown, so a shorter star list still gets its
  // fireworks.
  if (starCount == 3) {
    for (auto& fx : fireworkFX) {
      SceneObject* o = fx.get();
      if (!o) continue;
      o->SetActive(true);
      if (auto* ps = o->GetComponent<ParticleSystem>()) ps->Play();
    }
    if (fireworkSound) fireworkSound->Play();
  }
}

// Grows the star from 1 to popScale, then shrinks it back, each phase lasting animationDuration. A
// duration of 0 skips both loops, so there is no division by zero.
Sequence StarAnimator::ScaleStar(Ref<SceneObject> star) {
  const Vector3 start = Vector3::one();
  const Vector3 end = Vector3::one() * popScale;
  for (int phase = 0; phase < 2; ++phase) {
    const Vector3 from = phase == 0 ? start : end;
    const Vector3 to = phase == 0 ? end : start;
    float t = 0;
    while (t < animationDuration) {
      t += Time::unscaledDeltaTime();
      // The star is looked up again each frame since it may vanish between frames. Clamping makes
      // a phase end exactly on its target: with 0.2 s and 0.15 s frames the factors are 0.75, then
      // 1 instead of 1.5.
      if (SceneObject* o = star.get()) o->transform().SetLocalScale(Vector3::Lerp(from, to, Mathf::Clamp01(t / animationDuration)));
      co_await NextFrame{};
    }
  }
}

}  // namespace dj
