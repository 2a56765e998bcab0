// ZVK_Light: lamp behaviour by type, indicator blinking, flares, trail, emission and
// breakage.
#include "vehicle/effects/lights/ZVK_Light.h"

#include "cameras/ZVK_MainCameraProvider.h"  // OnMainCameraChanged (a header-only event)
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/core/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/render/Flare.h"
#include "platform/render/LensFlare.h"
#include "platform/render/TrailRenderer.h"
#include "vehicle/controller/ZVK_Settings.h"

namespace dj {

// Turns the vehicle's switches into the intensity of one light and derives flare, trail and
// emission from that intensity. Awake gathers the components and captures full intensity and
// strength; Start then scans the vehicle's lamps, because head and brake lamps behave differently
// when separate high beam or park lamps exist. Update runs the effects before it sets the new
// intensity, so they show the value left by the previous Update. Indicator lamps share a timer
// held by the vehicle, which this class resets but does not advance.
DJ_REGISTER(ZVK_Light) {
  using L = ZVK_Light;
  t.Field("_light", &L::_light);
  t.Field("lensFlare", &L::lensFlare);
  t.Field("trail", &L::trail);
  t.Field("defaultIntensity", &L::defaultIntensity);
  t.Field("flareBrightness", &L::flareBrightness);
  t.State("finalFlareBrightness", &L::finalFlareBrightness);
  t.Field("lightType", &L::lightType);
  t.Field("inertia", &L::inertia);
  t.Field("renderMode", &L::renderMode);
  t.Field("overrideRenderMode", &L::overrideRenderMode);
  t.Field("flare", &L::flare);
  t.Field("refreshRate", &L::refreshRate);
  t.State("refreshTimer", &L::refreshTimer);
  t.State("parkLightFound", &L::parkLightFound);
  t.State("highBeamLightFound", &L::highBeamLightFound);
  t.Field("emission", &L::emission);
  t.Field("useEmissionTexture", &L::useEmissionTexture);
  t.Field("strength", &L::strength);
  t.State("orgStrength", &L::orgStrength);
  t.Field("isBreakable", &L::isBreakable);
  t.Field("breakPoint", &L::breakPoint);
  t.State("broken", &L::broken);
  t.State("indicatorsOn", &L::indicatorsOn);
  t.State("indicatorSound", &L::indicatorSound);
  t.State("mCamera", &L::mCamera);
  t.Method("OnCollision", &L::OnCollision);
  t.Method("OnRepair", &L::OnRepair);
}

namespace {
constexpr float kBlinkOn = 0.5f;      // s lit in each 1 s period
constexpr float kBlinkPeriod = 1.0f;  // s
constexpr float kClickWindow = 0.05f; // s after the period starts in which the click starts
}  // namespace

void ZVK_Light::Awake() {
  if (!_light) _light = GetComponent<Light>();
  if (!lensFlare) lensFlare = GetComponent<LensFlare>();
  if (!trail) trail = GetComponentInChildren<TrailRenderer>(true);
  Light* light = _light.get();
  if (light) {
    light->SetEnabled(true);
    // Read here, before Lighting starts to change the live intensity; a later read could capture a
    // dimmed or zero value as the full one.
    defaultIntensity = light->intensity;
  }
  orgStrength = strength;
  if (LensFlare* lf = lensFlare.get()) {
    lf->brightness = 0;
    lf->color = Color::white();
    lf->fadeSpeed = 20;
    // The flare draws through the flare component only, so the light drops its own.
    if (light && light->flare) {
      // The reference is taken before the light lets go of it, and it replaces a flare already set
      // in the field.
      flare = light->flare.get();
      light->flare = nullptr;
    }
    if (flare) lf->flare = flare.get();
  }
  if (light && !overrideRenderMode) {
    const ZVK_Settings* s = Settings();
    bool vertex = s->useOtherLightsAsVertexLights;
    // Park, high beam, interior and external lamps have no case here and keep the setting for
    // other lights.
    switch (lightType) {
      case LightType::HeadLight: vertex = s->useHeadLightsAsVertexLights; break;
      case LightType::BrakeLight: vertex = s->useBrakeLightsAsVertexLights; break;
      case LightType::ReverseLight: vertex = s->useReverseLightsAsVertexLights; break;
      case LightType::Indicator: vertex = s->useIndicatorLightsAsVertexLights; break;
      default: break;
    }
    // "Per pixel" leaves the choice to the quality level's pixel-light budget (the brightest
    // lights near a surface get it), so lamps never force pixel lighting on a software renderer.
    renderMode = vertex ? Light::RenderMode::ForceVertex : Light::RenderMode::Auto;
    light->renderMode = renderMode;
  } else if (light) {
    light->renderMode = renderMode;
  }
  mCamera = Camera::main();
  // The handler captures this, so OnDestroy has to remove it under the same key; otherwise a
  // camera change would call into a destroyed lamp.
  ZVK_MainCameraProvider::OnMainCameraChanged.Add([this](Camera* c) { mCamera = c; }, this);
  subscribed_ = true;
}

void ZVK_Light::Start() {
  ZVK_CarControllerV4* vehicle = CarController();
  if (!vehicle) return;
  if (lightType == LightType::Indicator) CreateIndicatorSound(*vehicle);
  // This class computes both flags only here, so a lamp added to the vehicle afterwards does not
  // change how the head and brake lamps behave.
  parkLightFound = highBeamLightFound = false;
  for (const Ref<Component>& c : vehicle->AllLights()) {
    auto* other = dynamic_cast<ZVK_Light*>(c.get());
    if (!other) continue;
    if (other->lightType == LightType::ParkLight) parkLightFound = true;
    if (other->lightType == LightType::HighBeamHeadLight) highBeamLightFound = true;
  }
}

void ZVK_Light::OnDestroy() {
  if (subscribed_) ZVK_MainCameraProvider::OnMainCameraChanged.RemoveAll(this);
  subscribed_ = false;
}

// The click belongs to the vehicle: the first indicator lamp creates it and the others look it up
// by path. The path must match where NewAudioSource puts the object, or each indicator lamp would
// create its own source. An object found without an AudioSource falls through to creation.
void ZVK_Light::CreateIndicatorSound(ZVK_CarControllerV4& vehicle) {
  SceneObject& owner = *vehicle.gameObject();
  if (Transform* existing = owner.transform().Find("All Audio Sources/Indicator Sound AudioSource")) {
    indicatorSound = existing->gameObject()->GetComponent<AudioSource>();
    if (indicatorSound) return;
  }
  const ZVK_Settings* s = Settings();
  indicatorSound = NewAudioSource(s->audioMixer.get(), owner, "Indicator Sound AudioSource", 1, 3, 1,
                                  s->indicatorClip.get(), false, false, false);
}

void ZVK_Light::Lighting(float target) {
  Light* light = _light.get();
  if (!light) return;
  // The cut-off also applies to weak targets: the quarter-strength tail light of a brake lamp
  // needs a defaultIntensity of at least 0.2 to show.
  if (target < 0.05f) {
    light->intensity = 0;
    return;
  }
  // At a 0.02 s frame and inertia 1 the factor is 0.4, so a lamp going from 0 to 1 passes 0.4,
  // 0.64 and 0.784.
  light->intensity = Mathf::Lerp(light->intensity, target, Time::deltaTime() * inertia * 20);
}

void ZVK_Light::Lighting(float target, float range, float spotAngle) {
  Lighting(target);
  if (Light* light = _light.get()) {
    light->range = range;
    light->spotAngle = spotAngle;
  }
}

void ZVK_Light::Update() {
  ZVK_CarControllerV4* vehicle = CarController();
  Light* light = _light.get();
  if (!vehicle || !light) return;
  if (lensFlare) Flares();
  if (trail) Trail();
  if (useEmissionTexture)
    for (ZVK_Emission& e : emission) e.Emission(*light);
  // The broken test comes after the effects so that flare, trail and lens still receive the zero
  // intensity; returning before them would leave them frozen as last lit.
  if (broken) {
    Lighting(0);
    return;
  }
  const bool low = vehicle->lowBeamHeadLightsOn;
  const bool high = vehicle->highBeamHeadLightsOn;
  switch (lightType) {
    case LightType::HeadLight:
      // With separate high beam lamps this lamp serves the low beam only. Without them it serves
      // both, and high wins over low with twice the range and half the cone angle.
      if (highBeamLightFound) {
        Lighting(low ? defaultIntensity : 0, 50, 90);
      } else if (high) {
        Lighting(defaultIntensity, 100, 45);
      } else if (low) {
        Lighting(defaultIntensity, 50, 90);
      } else {
        Lighting(0);
      }
      break;
    case LightType::BrakeLight: {
      const bool braking = vehicle->brakeInput >= 0.1f;
      // Without park lamps the brake lamp doubles as the tail lamp, at a quarter of its light.
      const float idle = (!parkLightFound && low) ? 0.25f * defaultIntensity : 0.0f;
      Lighting(braking ? defaultIntensity : idle);
      break;
    }
    case LightType::ReverseLight: Lighting(vehicle->direction == -1 ? defaultIntensity : 0); break;
    case LightType::Indicator:
      // Copied on each Update before Indicators, which switches on this copy and not on the
      // vehicle's field.
      indicatorsOn = vehicle->indicatorsOn;
      Indicators(*vehicle);
      break;
    case LightType::ParkLight: Lighting(low ? defaultIntensity : 0); break;
    case LightType::HighBeamHeadLight: Lighting(high ? defaultIntensity : 0, 200, 45); break;
    case LightType::Interior: Lighting(vehicle->interiorLightsOn ? defaultIntensity : 0); break;
    // An external lamp keeps whatever intensity it was given from outside; only the broken branch
    // above switches it off.
    case LightType::External: break;
  }
}

float ZVK_Light::SideInVehicle(ZVK_CarControllerV4& vehicle) {
  // Composed down the local poses rather than through world space, so a lamp on the
  // centre line reads exactly 0 (both sides) however the body lies.
  const Transform* root = &vehicle.transform();
  Vector3 p = Vector3::zero();
  // Each pass maps the point from a node to its parent: scale, then rotation, then translation. A
  // lamp at x 0.2 under an unrotated, unscaled parent at x 0.5 gives 0.7. The vehicle has to be an
  // ancestor, since otherwise the walk ends at the topmost parent and x is no longer in the
  // vehicle's frame.
  for (const Transform* t = &transform(); t && t != root; t = t->parent())
    p = t->localRotation() * Vector3::Scale(t->localScale(), p) + t->localPosition();
  return p.x;
}

void ZVK_Light::Indicators(ZVK_CarControllerV4& vehicle) {
  using I = ZVK_CarControllerV4::IndicatorsOn;
  const float side = SideInVehicle(vehicle);
  switch (indicatorsOn) {
    case I::Off:
      Lighting(0);
      // Holding the timer at 0 while off makes the next switch-on begin with the lit half and its
      // click.
      vehicle.indicatorTimer = 0;
      if (AudioSource* click = indicatorSound.get(); click && click->isPlaying()) click->Stop();
      break;
    case I::Right: Blink(vehicle, side >= 0); break;
    case I::Left: Blink(vehicle, side <= 0); break;
    case I::All: Blink(vehicle, true); break;
  }
}

void ZVK_Light::Blink(ZVK_CarControllerV4& vehicle, bool on) {
  // A lamp on the side that is not signalling touches neither timer nor click, because the lamps
  // that are blinking still use both.
  if (!on) {
    Lighting(0);
    return;
  }
  AudioSource* click = indicatorSound.get();
  // A timer of 0.3 is lit and 0.7 is dark. The first lamp to see 1.0 or more stays dark for this
  // frame and sets 0, so lamps updated after it already start the lit half.
  if (vehicle.indicatorTimer < kBlinkOn) {
    Lighting(defaultIntensity);
    // The window stops a clip shorter than the lit half from starting again within it, and
    // isPlaying stops the other lamps from restarting the shared source.
    if (click && !click->isPlaying() && vehicle.indicatorTimer <= kClickWindow) click->Play();
  } else {
    Lighting(0);
    if (click && click->isPlaying()) click->Stop();
    if (vehicle.indicatorTimer >= kBlinkPeriod) vehicle.indicatorTimer = 0;
  }
}

void ZVK_Light::Flares() {
  if (refreshRate > 0) {
    refreshTimer += Time::deltaTime();
    // At 30 updates per second the wait is about 0.033 s. The remainder is dropped on reset, so
    // with 0.02 s frames the flare updates every second frame. A refreshRate of zero or less
    // updates on every call.
    if (refreshTimer < 1.0f / static_cast<float>(refreshRate)) return;
    refreshTimer = 0;
  }
  Camera* cam = mCamera.get();
  if (!cam) cam = Camera::main();
  LensFlare* lf = lensFlare.get();
  Light* light = _light.get();
  if (!cam || !lf || !light) return;
  const Vector3 toCamera = cam->transform().position() - transform().position();
  // The floor of 1 cm keeps 4 / d finite when the camera sits on the lamp.
  const float d = Mathf::Max(toCamera.magnitude(), 0.01f);
  if (lightType == LightType::External || lightType == LightType::Interior) {
    finalFlareBrightness = flareBrightness * (4 / d) / 3;
  } else {
    const Vector3 fwd = transform().forward();
    const float a = (fwd.isZero() || toCamera.isZero()) ? 0.0f : Vector3::Angle(fwd, toCamera);
    // With flareBrightness 1.5 at 4 m, a lamp facing the camera gives 0.5, one turned 50 degrees
    // away gives 0.25, and at 100 degrees it reaches 0. Larger angles go negative, which the Max
    // below turns into no flare.
    finalFlareBrightness = flareBrightness * (4 / d) * ((300 - 3 * a) / 300) / 3;
  }
  lf->brightness = Mathf::Max(finalFlareBrightness * light->intensity, 0.0f);
  lf->color = light->color;
}

void ZVK_Light::Trail() {
  TrailRenderer* tr = trail.get();
  Light* light = _light.get();
  if (!tr || !light) return;
  tr->emitting = light->intensity > 0.1f;
  tr->startColor = light->color;
}

void ZVK_Light::OnCollision(float damage) {
  if (broken || !isBreakable) return;
  // From strength 100 with breakPoint 35, hits of damage 1 leave 80, 60, 40 and 20, so the fourth
  // one breaks the lamp.
  strength = Mathf::Max(strength - 20 * damage, 0.0f);
  if (strength <= static_cast<float>(breakPoint)) broken = true;
}

// Also restores a lamp that is weakened but not yet broken. The light itself comes back through
// the next Update.
void ZVK_Light::OnRepair() {
  broken = false;
  strength = orgStrength;
}

}  // namespace dj
