// DJLightGroupToggle and its four groups: finding the lights, fading them, the button and
// the status line.
#include "show/DJLightGroupToggle.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/core/math/Mathf.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace dj {

// Registers the toggles with the engine and runs their shared behaviour. Start collects the tagged
// objects and forces them off, then each click flips lightsOn, which drives the lights, the button
// look and the status line. SetLightsActive picks a way to switch each light: a canvas group fade,
// a material alpha fade or plain activation. The fades are sequences that advance once per frame
// and hold Refs, so they end early if their target is destroyed.
DJ_REGISTER(DJLightGroupToggle) {
  t.Field("lightToggleButton", &DJLightGroupToggle::lightToggleButton);
  t.Field("buttonText", &DJLightGroupToggle::buttonText);
  t.Field("buttonBackground", &DJLightGroupToggle::buttonBackground);
  t.Field("djLightStatusText", &DJLightGroupToggle::djLightStatusText);
  t.Field("fadeDelay", &DJLightGroupToggle::fadeDelay);
  t.Field("fadeDuration", &DJLightGroupToggle::fadeDuration);
  t.State("djLights", &DJLightGroupToggle::djLights);
  t.State("lightsOn", &DJLightGroupToggle::lightsOn);
  t.Method("ToggleLights", &DJLightGroupToggle::ToggleLights);
  t.Method("UpdateButtonUI", &DJLightGroupToggle::UpdateButtonUI);
}
DJ_REGISTER(DJLightToggleButton) {}
DJ_REGISTER(DJLight2ToggleButton) {}
DJ_REGISTER(DJLight3ToggleButton) {}
DJ_REGISTER(DJLight4ToggleButton) {}

// The list must be filled before SetLightsActive, which walks it. The lights are forced off
// whatever state the scene left them in, to agree with lightsOn, which starts false.
void DJLightGroupToggle::Start() {
  djLights.clear();
  for (SceneObject* o : Engine::Get().FindGameObjectsWithTag(groupTag())) djLights.emplace_back(o);
  SetLightsActive(false, true);
  // The status line starts empty and transparent; ToggleLights is what first shows it.
  if (Text* status = djLightStatusText.get()) {
    status->color.a = 0;
    status->text.clear();
  }
  if (Button* button = lightToggleButton.get()) {
    Ref<DJLightGroupToggle> self(this);
    // The button may outlive this toggle: the handler checks it is still there.
    button->onClick.AddListener([self] {
      if (DJLightGroupToggle* c = self.get()) c->ToggleLights();
    }, this);
  }
  UpdateButtonUI();
}

// lightsOn flips first because the three steps after it all read the new value.
void DJLightGroupToggle::ToggleLights() {
  lightsOn = !lightsOn;
  SetLightsActive(lightsOn, false);
  UpdateButtonUI();
  ShowStatusTextWithFade(lightsOn ? onMessage() : offMessage(), lightsOn ? Color(0, 1, 0) : Color(1, 0, 0));
}

void DJLightGroupToggle::UpdateButtonUI() {
  if (Text* label = buttonText.get()) {
    label->text = lightsOn ? "ON" : "OFF";
    label->color = lightsOn ? Color(0, 1, 0, 1) : Color(1, 0, 0, 1);
  }
  if (Image* background = buttonBackground.get())
    background->color = lightsOn ? Color(0.2f, 0.8f, 0.2f, 1) : Color(0.8f, 0.2f, 0.2f, 1);
}

// A canvas group wins over a material when a light has both. Objects with neither cannot fade, so
// they switch at once even when `instant` is false.
void DJLightGroupToggle::SetLightsActive(bool state, bool instant) {
  const float fadeTime = instant ? 0.0f : kLightFadeTime;
  for (const Ref<SceneObject>& ref : djLights) {
    SceneObject* light = ref.get();
    if (!light) continue;  // destroyed since start-up
    // Needed for the material and plain paths, which activate the object nowhere else;
    // FadeCanvasGroup does it again for its own.
    if (state && !light->activeSelf()) light->SetActive(true);
    if (CanvasGroup* group = light->GetComponent<CanvasGroup>()) {
      StartSequence(FadeCanvasGroup(group, state, fadeTime));
      continue;
    }
    Renderer* renderer = light->GetComponent<Renderer>();
    Material* material = renderer && renderer->sharedMaterial() ? renderer->material() : nullptr;
    if (material && material->HasProperty("_Color")) {
      StartSequence(FadeMaterialAlpha(material, state, fadeTime));
      continue;
    }
    if (!state) light->SetActive(false);
  }
}

Sequence DJLightGroupToggle::FadeCanvasGroup(Ref<CanvasGroup> group, bool fadeIn, float duration) {
  if (!group) co_return;
  const float start = group->alpha;
  const float end = fadeIn ? 1.0f : 0.0f;
  float t = 0;
  // Set before the fade, so a group on its way out stops catching clicks at once instead of when
  // it has vanished.
  group->blocksRaycasts = fadeIn;
  group->gameObject()->SetActive(true);
  while (t < duration) {
    t += Time::deltaTime();
    // Checked on every pass because the group can be destroyed while the sequence waits for the
    // next frame.
    if (!group) co_return;
    group->alpha = start + (end - start) * Mathf::Clamp01(t / duration);
    co_await NextFrame();
  }
  if (!group) co_return;
  // Lands on the exact end value. With a duration of 0 the loop is skipped, so nothing divides by
  // zero and this line does the whole switch.
  group->alpha = end;
  group->gameObject()->SetActive(fadeIn);
}

// Unlike FadeCanvasGroup this leaves the object active: a light switched off here is merely at
// alpha 0. Red, green and blue are read once and written back unchanged at each step.
Sequence DJLightGroupToggle::FadeMaterialAlpha(Ref<Material> material, bool fadeIn, float duration) {
  if (!material) co_return;
  const Color c = material->GetColor("_Color");
  const float start = c.a;
  const float end = fadeIn ? 1.0f : 0.0f;
  float t = 0;
  while (t < duration) {
    t += Time::deltaTime();
    if (!material) co_return;
    material->SetColor("_Color", Color(c.r, c.g, c.b, start + (end - start) * Mathf::Clamp01(t / duration)));
    co_await NextFrame();
  }
  if (!material) co_return;
  material->SetColor("_Color", Color(c.r, c.g, c.b, end));
}

void DJLightGroupToggle::ShowStatusTextWithFade(std::string message, Color color) {
  Text* status = djLightStatusText.get();
  if (!status) return;
  // Without this stop, an earlier fade would go on lowering the alpha of the new message.
  StopSequence(statusFade_);
  status->text = std::move(message);
  status->color = Color(color.r, color.g, color.b, 1);
  statusFade_ = StartSequence(FadeOutLabel(status, fadeDelay, fadeDuration));
}

Sequence DJLightGroupToggle::FadeOutLabel(Ref<Text> label, float delay, float duration) {
  co_await WaitForSeconds(delay);
  if (!label) co_return;
  // Read after the delay, so the fade keeps whatever colour the label has by then; its alpha is
  // ignored and counts down from 1.
  const Color c = label->color;
  float t = 0;
  while (t < duration) {
    t += Time::deltaTime();
    if (!label) co_return;
    label->color = Color(c.r, c.g, c.b, 1 - Mathf::Clamp01(t / duration));
    co_await NextFrame();
  }
  if (label) label->color = Color(c.r, c.g, c.b, 0);
}

}  // namespace dj
