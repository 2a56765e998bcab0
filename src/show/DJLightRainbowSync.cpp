// DJLightRainbowSync: spectrum, hue and the material colours of the first light group.
#include "show/DJLightRainbowSync.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/core/math/Color.h"
#include "platform/core/math/Mathf.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

namespace dj {

// Tints the tagged lights from the music's spectrum. Start collects them once; Update then turns
// the low bins into a level, advances the hue, builds one target colour from both and moves each
// light's "_Color" part of the way towards it. Hue and level persist between frames, so a pause
// resumes the cycle where it stopped.
DJ_REGISTER(DJLightRainbowSync) {
  t.Field("musicSource", &DJLightRainbowSync::musicSource);
  t.Field("hueShiftSpeed", &DJLightRainbowSync::hueShiftSpeed);
  t.Field("colorChangeSpeed", &DJLightRainbowSync::colorChangeSpeed);
  t.Field("alphaMin", &DJLightRainbowSync::alphaMin);
  t.Field("alphaMax", &DJLightRainbowSync::alphaMax);
  t.Field("sensitivity", &DJLightRainbowSync::sensitivity);
  t.State("djLights", &DJLightRainbowSync::djLights);
  t.State("hue", &DJLightRainbowSync::hue);
  t.State("level", &DJLightRainbowSync::level);
}

void DJLightRainbowSync::Start() {
  djLights.clear();
  for (SceneObject* o : Engine::Get().FindGameObjectsWithTag("DJLight")) djLights.emplace_back(o);
}

void DJLightRainbowSync::Update() {
  AudioSource* music = musicSource.get();
  if (!music || !music->isPlaying()) return;

  music->GetSpectrumData(samples_.data(), kSpectrumBins, 0, FFTWindow::BlackmanHarris);
  float bass = 0;
  for (int i = 0; i < kBassBins; ++i) bass += samples_[static_cast<size_t>(i)];
  // With sensitivity 50, a bass sum of 0.01 gives level 0.5, and the default alpha range then
  // yields 0.2 + 0.8 x 0.5 = 0.6.
  level = Mathf::Clamp01(bass * sensitivity);

  const float dt = Time::deltaTime();
  hue += hueShiftSpeed * dt;
  // Subtracting keeps the overshoot, so the cycle runs on smoothly: 1.002 becomes 0.002.
  if (hue > 1) hue -= 1;

  Color target = Color::HSVToRGB(hue, 1, 1);
  target.a = alphaMin + (alphaMax - alphaMin) * level;
  // Share of the gap closed this frame: 0.2 for a 0.02 s frame at speed 10. The clamp stops a long
  // frame from overshooting the target.
  const float k = Mathf::Clamp01(dt * colorChangeSpeed);

  for (const Ref<SceneObject>& ref : djLights) {
    SceneObject* light = ref.get();
    if (!light) continue;
    Renderer* renderer = light->GetComponent<Renderer>();
    if (!renderer || !renderer->sharedMaterial()) continue;
    Material* material = renderer->material();
    if (!material->HasProperty("_Color")) continue;
    const Color c = material->GetColor("_Color");
    material->SetColor("_Color", c + (target - c) * k);
  }
}

}  // namespace dj
