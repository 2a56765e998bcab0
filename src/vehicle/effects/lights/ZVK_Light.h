// ZVK_Light: one lamp of a vehicle (head, high beam, brake, reverse, indicator, park,
// interior or an external light) following the owning controller's light switches,
// pedals and gear; indicators blink on the vehicle's shared timer with a click. Drives
// the lamp's lens flare (brightness by distance and angle to the camera), its light
// trail and material emission; breaks under collision damage until repaired.
#pragma once

#include <vector>

#include "platform/core/EnumNames.h"
#include "platform/core/Handle.h"
#include "platform/render/Light.h"
#include "vehicle/controller/ZVK_CarControllerV4.h"
#include "vehicle/controller/ZVK_Core.h"
#include "vehicle/effects/lights/ZVK_Emission.h"

namespace dj {

class AudioSource;
class Camera;
class Flare;
class LensFlare;
class TrailRenderer;

class ZVK_Light : public ZVK_Core {
  DJ_TYPE(ZVK_Light, ZVK_Core)
 public:
  enum class LightType { HeadLight, BrakeLight, ReverseLight, Indicator, ParkLight, HighBeamHeadLight, External, Interior };

  Ref<Light> _light;            ///< the light on this object (looked up at creation)
  Ref<LensFlare> lensFlare;     ///< flare on this object (looked up at creation)
  Ref<TrailRenderer> trail;     ///< light trail below this object (looked up at creation)
  float defaultIntensity = 1;   ///< full intensity; replaced by the light's own at creation
  float flareBrightness = 1.5f;
  float finalFlareBrightness = 0;  // state
  LightType lightType = LightType::HeadLight;
  float inertia = 1;            ///< intensity follow rate factor (× 20 per second)
  Light::RenderMode renderMode = Light::RenderMode::Auto;  // state unless overrideRenderMode
  bool overrideRenderMode = false;
  Ref<Flare> flare;
  int refreshRate = 30;         ///< flare updates per second
  float refreshTimer = 0;       // state, s
  bool parkLightFound = false, highBeamLightFound = false;  // state
  std::vector<ZVK_Emission> emission;
  bool useEmissionTexture = false;
  float strength = 100, orgStrength = 100;
  bool isBreakable = true;
  int breakPoint = 35;
  bool broken = false;
  ZVK_CarControllerV4::IndicatorsOn indicatorsOn = ZVK_CarControllerV4::IndicatorsOn::Off;  // state
  Ref<AudioSource> indicatorSound;  // state: the vehicle's shared click
  Ref<Camera> mCamera;

  /// Collision damage (from the vehicle's damage component): −20 × damage strength; the
  /// lamp breaks at or below breakPoint. Nothing when broken or not breakable.
  void OnCollision(float damage);
  /// Mends a broken lamp to its original strength.
  void OnRepair();

  /// Eases the intensity towards target (a target below 0.05 switches off at once).
  void Lighting(float target);
  /// As Lighting(target), and sets range (m) and spot angle (degrees) directly.
  void Lighting(float target, float range, float spotAngle);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Indicators(ZVK_CarControllerV4& vehicle);
  /// x of this lamp in the vehicle's frame (m); negative is left.
  float SideInVehicle(ZVK_CarControllerV4& vehicle);
  void Blink(ZVK_CarControllerV4& vehicle, bool on);
  void Flares();
  void Trail();
  void CreateIndicatorSound(ZVK_CarControllerV4& vehicle);
  bool subscribed_ = false;
};

DJ_ENUM(ZVK_Light::LightType, "HeadLight", "BrakeLight", "ReverseLight", "Indicator", "ParkLight", "HighBeamHeadLight",
        "External", "Interior");

}  // namespace dj
