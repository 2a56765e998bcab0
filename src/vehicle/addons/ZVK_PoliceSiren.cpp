// ZVK_PoliceSiren: the strobe pattern of the red and blue lights.
#include "vehicle/addons/ZVK_PoliceSiren.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/core/math/Mathf.h"
#include "platform/render/Light.h"
#include "vehicle/ai/ZVK_AICarController.h"

namespace dj {

// Eases red and blue light intensities towards 0 or 1 in a strobe worked out from the clock, with
// no timer of its own. While an AI driver is present, Update overwrites sirenMode from its chase
// state, so a SetSiren call lasts only without one.
DJ_REGISTER(ZVK_PoliceSiren) {
  using C = ZVK_PoliceSiren;
  t.Field("AI", &C::AI);
  t.Field("sirenMode", &C::sirenMode);
  t.Field("redLights", &C::redLights);
  t.Field("blueLights", &C::blueLights);
  t.Method("SetSiren", &C::SetSiren);
}

namespace {

// Closes a share t of the gap per call: at a rate of 50 and a 0.01 s frame, t is 0.5, half the
// remaining difference.
void Ease(std::vector<Ref<Light>>& lights, float target, float t) {
  for (Ref<Light>& l : lights)
    if (Light* light = l.get()) light->intensity = Mathf::Lerp(light->intensity, target, t);
}

}  // namespace

void ZVK_PoliceSiren::SetSiren(bool state) { sirenMode = state ? SirenMode::On : SirenMode::Off; }

void ZVK_PoliceSiren::Awake() {
  if (!AI) AI = GetComponentInParent<ZVK_AICarController>(true);
}

void ZVK_PoliceSiren::Update() {
  if (ZVK_AICarController* ai = AI.get()) sirenMode = ai->targetChase ? SirenMode::On : SirenMode::Off;
  const float dt = Time::deltaTime();
  if (sirenMode == SirenMode::Off) {
    Ease(redLights, 0, dt * 50);
    Ease(blueLights, 0, dt * 50);
    return;
  }
  const float now = Time::time();
  const bool evenSecond = static_cast<long>(now) % 2 == 0;
  // Twenty ticks a second, one in three lit: at 2.12 s the tick is 42 and the flash is on, at 2.17
  // s it is 43 and off.
  const bool flash = static_cast<long>(now * 20) % 3 == 0;
  if (evenSecond && flash) {
    Ease(redLights, 1, dt * 50);
    return;
  }
  Ease(redLights, 0, dt * 10);
  // A flash that gets this far falls in an odd second. Blue rises at rate 50 but falls at 10, so
  // it lights sharply and dims more slowly.
  Ease(blueLights, flash ? 1.0f : 0.0f, dt * (flash ? 50 : 10));
}

}  // namespace dj
