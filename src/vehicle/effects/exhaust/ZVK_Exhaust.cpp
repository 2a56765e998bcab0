// ZVK_Exhaust: smoke, backfire flames with light and sound, and the flame's lens flare.
#include "vehicle/effects/exhaust/ZVK_Exhaust.h"

#include "cameras/ZVK_MainCameraProvider.h"  // OnMainCameraChanged (a header-only event)
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/core/math/Mathf.h"
#include "platform/core/math/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/LensFlare.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"
#include "vehicle/controller/ZVK_CarControllerV4.h"
#include "vehicle/controller/ZVK_Settings.h"

namespace dj {

// Runs one exhaust pipe: Start finds or creates the parts it needs, and Update then drives smoke,
// flame and flare in that order. Flame decides whether the pipe burns and sets the light, and
// Flares scales its brightness by that light, so the order matters. A shared camera event keeps
// the flare's viewpoint current until OnDestroy unsubscribes.
DJ_REGISTER(ZVK_Exhaust) {
  using E = ZVK_Exhaust;
  t.Field("particle", &E::particle);
  t.Field("flame", &E::flame);
  t.Field("flameLight", &E::flameLight);
  t.Field("lensFlare", &E::lensFlare);
  t.Field("defFlameLightIntensity", &E::defFlameLightIntensity);
  t.Field("flareBrightness", &E::flareBrightness);
  t.State("finalFlareBrightness", &E::finalFlareBrightness);
  t.State("flameTime", &E::flameTime);
  t.State("flameSource", &E::flameSource);
  t.Field("flameColor", &E::flameColor);
  t.Field("boostFlameColor", &E::boostFlameColor);
  t.Field("previewFlames", &E::previewFlames);
  t.Field("minEmission", &E::minEmission);
  t.Field("maxEmission", &E::maxEmission);
  t.Field("minSize", &E::minSize);
  t.Field("maxSize", &E::maxSize);
  t.Field("minSpeed", &E::minSpeed);
  t.Field("maxSpeed", &E::maxSpeed);
  t.State("mCamera", &E::mCamera);
}

void ZVK_Exhaust::Start() {
  const ZVK_Settings* s = Settings();
  if (s->dontUseAnyParticleEffects) {
    // With particle effects turned off the entire exhaust object is removed, so nothing below is
    // set up.
    Engine::Get().Destroy(gameObject());
    return;
  }
  if (!particle) particle = GetComponent<ParticleSystem>();
  if (ParticleSystem* f = flame.get()) {
    if (!flameLight) flameLight = f->GetComponentInChildren<Light>(true);
    if (Light* l = flameLight.get()) {
      // The authored intensity has to be saved before the light is darkened, because Flame scales
      // its flicker from it.
      defFlameLightIntensity = l->intensity;
      l->intensity = 0;
      if (s->useOtherLightsAsVertexLights) l->renderMode = Light::RenderMode::ForceVertex;
    }
    f->emission.enabled = false;
    if (!s->exhaustFlameClips.empty() && !flameSource) {
      flameSource = NewAudioSource(s->audioMixer.get(), *gameObject(), "Exhaust Flame AudioSource", 10, 25, 0.5f,
                                   s->exhaustFlameClips.front().get(), false, false, false);
    }
  }
  if (!lensFlare) lensFlare = GetComponentInChildren<LensFlare>(true);
  mCamera = Camera::main();
  if (!subscribed_) {
    // Registered with this as owner so that OnDestroy can remove it; the lambda holds a raw
    // pointer and must not outlive the exhaust.
    ZVK_MainCameraProvider::OnMainCameraChanged.Add([this](Camera* c) { mCamera = c; }, this);
    subscribed_ = true;
  }
}

void ZVK_Exhaust::OnDestroy() {
  if (subscribed_) ZVK_MainCameraProvider::OnMainCameraChanged.RemoveAll(this);
  subscribed_ = false;
}

void ZVK_Exhaust::Update() {
  ZVK_CarControllerV4* vehicle = CarController();
  // Smoke and Flame dereference the vehicle, and Smoke the particle system, without checking
  // again. A pipe without smoke particles therefore shows no flames either.
  if (!vehicle || !particle) return;
  Smoke();
  Flame();
  if (lensFlare) Flares();
}

void ZVK_Exhaust::Smoke() {
  ZVK_CarControllerV4& v = *CarController();
  ParticleSystem& smoke = *particle.get();
  // Smoke shows only below a speed of 20 with the engine running; throttle above 0.35 selects the
  // thicker, faster setting.
  if (v.engineRunning && v.speed < 20) {
    smoke.emission.enabled = true;
    const bool onThrottle = v.throttleInput > 0.35f;
    smoke.emission.rateOverTime = onThrottle ? maxEmission : minEmission;
    smoke.startSpeed = onThrottle ? maxSpeed : minSpeed;
    smoke.startSize = onThrottle ? maxSize : minSize;
  } else {
    smoke.emission.enabled = false;
  }
}

void ZVK_Exhaust::Flame() {
  ZVK_CarControllerV4& v = *CarController();
  ParticleSystem* f = flame.get();
  Light* light = flameLight.get();
  AudioSource* pop = flameSource.get();
  flamesOn_ = false;
  if (v.engineRunning) {
    // Opening the throttle renews the half second of backfire. The timer advances only in frames
    // that burn, so lifting off at high revs keeps the allowance until the engine falls into the
    // 5000 to 5500 band.
    if (v.throttleInput >= 0.25f) flameTime = 0;
    const bool backfire = v.useExhaustFlame && v.engineRPM >= 5000 && v.engineRPM <= 5500 && v.throttleInput <= 0.25f &&
                          flameTime <= 0.5f;
    // Boost and preview ignore the rev band and the timer, but still need a running engine.
    flamesOn_ = backfire || v.boostInput >= 0.75f || previewFlames;
  }
  if (flamesOn_) {
    flameTime += Time::deltaTime();
    const Color c = v.boostInput >= 0.75f ? boostFlameColor : flameColor;
    if (f) {
      f->emission.enabled = true;
      f->startColor = c;
    }
    if (light) {
      // A new random factor each frame makes the light flicker: with a saved intensity of 2 and a
      // pitch of 1 it varies between 0.5 and 2.
      light->intensity = (pop ? pop->pitch : 1.0f) * defFlameLightIntensity * Random::Range(0.25f, 1.0f);
      light->color = c;
    }
    // A new clip is picked only once the last has finished, so pops follow one another instead of
    // being cut short.
    if (pop && !pop->isPlaying()) {
      const auto& clips = Settings()->exhaustFlameClips;
      if (!clips.empty()) pop->clip = clips[Random::Range(0, static_cast<int>(clips.size()))].get();
      pop->Play();
    }
  } else {
    if (f) f->emission.enabled = false;
    if (light) light->intensity = 0;
    if (pop && pop->isPlaying()) pop->Stop();
  }
}

void ZVK_Exhaust::Flares() {
  Camera* cam = mCamera.get();
  // Falls back to the main camera when the remembered one is gone.
  if (!cam) cam = Camera::main();
  LensFlare* lf = lensFlare.get();
  if (!cam || !lf) return;
  const Vector3 toCamera = cam->transform().position() - transform().position();
  const float a = Vector3::Angle(transform().forward(), toCamera);
  // The floor keeps the division by distance finite when the camera sits on the pipe.
  const float d = Mathf::Max(toCamera.magnitude(), 0.01f);
  // At 45 degrees and distance 4 with flareBrightness 1 this gives about 0.25. It turns negative
  // just past 90 degrees, so the clamp below hides the flare from the other side.
  if (a != 0) finalFlareBrightness = ((100 - 1.11f * a) / 100) * (4 / d) * flareBrightness * 0.5f;
  const Light* light = flameLight.get();
  // With no flame light, or with the light at zero while the flames are out, the flare is dark.
  lf->brightness = Mathf::Max(finalFlareBrightness * (light ? light->intensity : 0.0f), 0.0f);
  if (light) lf->color = light->color;
}

}  // namespace dj
