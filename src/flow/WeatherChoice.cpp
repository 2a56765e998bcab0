// WeatherChoice: stores the day-or-night choice; WeatherLook applies it to a map scene.
#include "flow/WeatherChoice.h"

#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"
#include "platform/data/prefs/Prefs.h"
#include "platform/render/RenderSettings.h"

namespace dj {

DJ_REGISTER(WeatherChoice) { t.Method("SetWeather", &WeatherChoice::SetWeather); }
DJ_REGISTER(WeatherLook) { t.State("applied", &WeatherLook::applied); }

// Only exactly 1 is stored as night; any other value, 2 and -1 included, is stored as day.
void WeatherChoice::SetWeather(int weather) {
  Prefs::SetInt(kKey, weather == kNight ? kNight : kDay);
}

// With no stored choice it returns before touching anything, so applied stays as it was, -1 by
// default.
void WeatherLook::OnEnable() {
  if (!Prefs::HasKey(WeatherChoice::kKey)) return;
  // Normalised again on reading, so a stored 5 gives day and applied ends up 0 or 1.
  applied = Prefs::GetInt(WeatherChoice::kKey, WeatherChoice::kDay) == WeatherChoice::kNight ? WeatherChoice::kNight
                                                                                              : WeatherChoice::kDay;
  const RenderSettings::Look look = applied == WeatherChoice::kNight ? RenderSettings::Look::Night
                                                                     : RenderSettings::Look::Day;
  // Keeps the component's own setting equal to the look applied next; without the component the
  // look is still applied.
  if (auto* settings = gameObject()->GetComponent<RenderSettings>()) settings->sceneLook = look;
  RenderSettings::ApplyLook(look);
}

}  // namespace dj
