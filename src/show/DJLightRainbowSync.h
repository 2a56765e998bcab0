// DJLightRainbowSync: while the DJ music plays, the lights tagged "DJLight" cycle through
// the colour wheel and pulse their opacity with the bass of the music (the first eight of
// 64 spectrum bins, about 0–3 kHz at 48 kHz output). With the music stopped or paused the
// lights are left exactly as they are.
#pragma once

#include <array>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace dj {

class AudioSource;

class DJLightRainbowSync : public Component {
  DJ_TYPE(DJLightRainbowSync, Component)
 public:
  Ref<AudioSource> musicSource;   ///< the DJ music being analysed; none: nothing happens
  float hueShiftSpeed = 0.3f;     ///< hue turns per second (1 = the whole colour wheel)
  float colorChangeSpeed = 10;    ///< per second: how fast the lights follow the target colour
  float alphaMin = 0.2f;          ///< opacity with no bass
  float alphaMax = 1;             ///< opacity at full bass
  float sensitivity = 50;         ///< gain applied to the bass level

  // State.
  std::vector<Ref<SceneObject>> djLights;  ///< tagged "DJLight", found before the first frame
  float hue = 0;                           ///< 0..1
  /// Bass level of the last analysed frame, 0..1.
  float level = 0;

  static constexpr int kSpectrumBins = 64;
  static constexpr int kBassBins = 8;

 public:  // lifecycle
  void Start() override;
  void Update() override;

 private:
  std::array<float, kSpectrumBins> samples_{};  // spectrum buffer, reused every frame
};

}  // namespace dj
