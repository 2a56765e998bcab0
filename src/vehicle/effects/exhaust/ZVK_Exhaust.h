// ZVK_Exhaust: one exhaust pipe of a vehicle. Smoke at low speed (thicker on throttle),
// backfire flames between 5000 and 5500 rev/min just after lifting off and under nitrous
// (blue), with a flickering flame light, a pop sound and a lens flare by camera angle.
#pragma once

#include "platform/core/Handle.h"
#include "platform/core/math/Color.h"
#include "vehicle/controller/ZVK_Core.h"

namespace dj {

class AudioSource;
class Camera;
class LensFlare;
class Light;
class ParticleSystem;

class ZVK_Exhaust : public ZVK_Core {
  DJ_TYPE(ZVK_Exhaust, ZVK_Core)
 public:
  Ref<ParticleSystem> particle;  ///< smoke on this object (looked up)
  Ref<ParticleSystem> flame;     ///< flames (editor)
  Ref<Light> flameLight;         ///< looked up below the flame when unset
  Ref<LensFlare> lensFlare;      ///< looked up in children when unset
  float defFlameLightIntensity = 1;  ///< replaced by the flame light's intensity
  float flareBrightness = 1, finalFlareBrightness = 0;
  float flameTime = 0;           // state: s since the throttle was last at or above 0.25
  Ref<AudioSource> flameSource;  // state: "Exhaust Flame AudioSource"
  Color flameColor{1, 0, 0, 1}, boostFlameColor{0, 0, 1, 1};
  bool previewFlames = false;    ///< burn regardless (customiser preview)
  float minEmission = 5, maxEmission = 20;  ///< smoke particles per second
  float minSize = 1, maxSize = 4;           ///< smoke start size, m
  float minSpeed = 0.1f, maxSpeed = 1;      ///< smoke start speed, m/s
  Ref<Camera> mCamera;

  /// True in frames in which the flames burn (for tests and the customiser).
  bool flamesOn() const { return flamesOn_; }

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Smoke();
  void Flame();
  void Flares();
  bool flamesOn_ = false;
  bool subscribed_ = false;
};

}  // namespace dj
