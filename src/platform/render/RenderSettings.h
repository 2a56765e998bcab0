// RenderSettings: scene-wide look: ambient light, the sky gradient a Skybox camera
// clears to, and distance fog.
#pragma once

#include "platform/core/math/Color.h"

namespace dj {

struct RenderSettings {
  enum class FogMode { Linear, Exponential, ExponentialSquared };

  static Color ambientLight;    ///< added to every lit surface
  static Color skyTop;          ///< gradient of a Skybox clear, zenith
  static Color skyHorizon;
  static Color skyBottom;
  static bool fog;
  static FogMode fogMode;
  static Color fogColor;
  static float fogDensity;      ///< exponential modes, per metre
  static float fogStartDistance;  ///< linear mode, metres
  static float fogEndDistance;
  /// Back to the defaults (tests, scene loads).
  static void Reset();
};

}  // namespace dj
