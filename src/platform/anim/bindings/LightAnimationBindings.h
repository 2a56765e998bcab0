// LightAnimationBindings: lets animation clips drive lights: "intensity", "range",
// "spotAngle", "halo" and "color.r/g/b/a" on Light. Registered at start-up by this file, so
// any scene can animate a light (a pulsing DJ lamp, a flickering neon).
#pragma once

namespace dj {

struct LightAnimationBindings {
  /// Registers the bindings (idempotent; runs at static initialisation). Intensity, range,
  /// halo and colour channels are kept at 0 and above (lights may be HDR), the spot angle
  /// in 1..179 degrees.
  static void Register();
};

}  // namespace dj
