// ZVK_EngineSoundMix: the crossfade weights of the engine's low, medium and high layers
// by engine speed. The controller's audio step multiplies them by throttle (on-throttle
// layers) or its complement (off-throttle layers) and the maximum engine volume.
#pragma once

namespace dj {

struct ZVK_EngineSoundMix {
  struct Weights {
    float low = 0;     ///< clamped to 0..1 by the mix
    float medium = 0;  ///< may be negative below a third of the limit; clamped by the mix
    float high = 0;    ///< 0..1
  };
  /// Below half the limit, low rises 0→1 and medium −0.5→1; above it, low falls 1→0.25
  /// and medium 1→0.5 towards the limit; high rises from half the limit to 1 at it.
  static Weights LayerWeights(float engineRPM, float maxEngineRPM);
};

}  // namespace dj
