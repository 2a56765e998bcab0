// RenderSettings: the scene-wide look: ambient light, the sky a Skybox camera clears to
// (gradient, sun or moon disc, clouds, stars), distance fog, exposure and the sun's light.
// The values are static (the renderer reads them every frame); a scene picks a light set
// with a RenderSettings component ("look": "Day" or "Night"), applied when it is enabled and
// undone (back to the defaults) when it goes away.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"
#include "platform/core/math/Color.h"

namespace dj {

class RenderSettings : public Component {
  DJ_TYPE(RenderSettings, Component)
 public:
  enum class FogMode { Linear, Exponential, ExponentialSquared };
  /// A light set: sky, ambient, fog, exposure and the sun's colour (docs/art.md).
  /// Custom leaves every value as code set it.
  enum class Look { Custom, Day, Night };

  // The live values (colours are sRGB as authored; the renderer linearises them).
  static Color ambientLight;    ///< added to every lit surface
  static Color skyTop;          ///< sky gradient of a Skybox clear: zenith
  static Color skyHorizon;
  static Color skyBottom;       ///< below the horizon (the far ground)
  static Color horizonGlow;     ///< a band just above the horizon (night neon); alpha = strength
  static float clouds;          ///< 0 clear sky .. 1 a few more clouds
  static float stars;           ///< 0 none .. 1 night stars
  static float sunSize;         ///< disc radius, degrees (0: no disc)
  static bool fog;
  static FogMode fogMode;
  static Color fogColor;
  static float fogDensity;      ///< exponential modes, per metre
  static float fogStartDistance;  ///< linear mode, metres
  static float fogEndDistance;
  static float exposure;        ///< scales light before tone mapping
  /// When set, the sun (the first directional light) shines with this colour × intensity
  /// instead of its own: the light set's sun or moon.
  static bool overrideSun;
  static Color sunColor;
  static float sunIntensity;
  /// The look last applied (Custom after Reset).
  static Look look;

  /// Back to the defaults (the day look without a sun override; tests, scene changes).
  static void Reset();
  /// Sets every value of a light set (Custom: nothing changes).
  static void ApplyLook(Look look);

  // A scene's choice (component fields).
  Look sceneLook = Look::Day;   ///< "look"
  float sceneClouds = -1;       ///< "clouds": -1 keeps the look's
  float sceneFogDensity = -1;   ///< "fogDensity": -1 keeps the look's
  bool sceneFog = true;         ///< "fog"

  void OnEnable() override;
  void OnDisable() override;
  ~RenderSettings() override;

 private:
  bool applied_ = false;
};

DJ_ENUM(RenderSettings::Look, "Custom", "Day", "Night");
DJ_ENUM(RenderSettings::FogMode, "Linear", "Exponential", "ExponentialSquared");

}  // namespace dj
