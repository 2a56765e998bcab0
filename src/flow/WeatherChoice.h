// WeatherChoice and WeatherLook: the day-or-night choice of the free-ride menu. The chooser's
// buttons call WeatherChoice.SetWeather (0 day, 1 night), which stores the int key
// "Weather"; a map scene's WeatherLook, on the object with its RenderSettings, then applies
// the chosen light set as the scene starts. Without the key the scene keeps its own look.
#pragma once

#include "platform/core/Component.h"

namespace dj {

class WeatherChoice : public Component {
  DJ_TYPE(WeatherChoice, Component)
 public:
  static constexpr const char* kKey = "Weather";
  enum : int { kDay = 0, kNight = 1 };

  /// Stores the choice; values other than 0 and 1 are clamped to them.
  void SetWeather(int weather);
};

class WeatherLook : public Component {
  DJ_TYPE(WeatherLook, Component)
 public:
  int applied = -1;  ///< state: the weather applied as the scene started (-1: none stored)

 public:  // lifecycle
  void OnEnable() override;
};

}  // namespace dj
