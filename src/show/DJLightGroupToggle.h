// DJLightGroupToggle: switches one group of DJ lights (the active objects carrying one
// tag) on and off from an on-screen button. Lights fade over a second (a canvas group's
// alpha, or a renderer material's "_Color" alpha); the button reads ON/OFF in green/red
// and a status line flashes the new state, then fades away. The four concrete toggles
// (DJLightToggleButton ... DJLight4ToggleButton) differ only in tag and status texts.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/math/Color.h"

namespace dj {

class Button;
class CanvasGroup;
class Image;
class Material;
class Text;

class DJLightGroupToggle : public Component {
  DJ_TYPE(DJLightGroupToggle, Component)
 public:
  Ref<Button> lightToggleButton;   ///< optional; ToggleLights is added to its clicks
  Ref<Text> buttonText;            ///< optional; "ON" / "OFF"
  Ref<Image> buttonBackground;     ///< optional; tinted green or red
  Ref<Text> djLightStatusText;     ///< optional; the status line
  float fadeDelay = 2;             ///< s the status line stays fully visible
  float fadeDuration = 1;          ///< s the status line takes to fade out

  // State.
  std::vector<Ref<SceneObject>> djLights;  ///< the group, found before the first frame
  bool lightsOn = false;

  /// The button's click handler: flips the group and shows the new state.
  void ToggleLights();
  /// Switches every light of the group; `instant` skips the one-second fade.
  void SetLightsActive(bool state, bool instant);
  void UpdateButtonUI();
  /// Shows `message` at full opacity in `color`, then fades it (restarts a running fade).
  void ShowStatusTextWithFade(std::string message, Color color);

  /// The group's tag and the status texts for on and off.
  virtual const char* groupTag() const = 0;
  virtual const char* onMessage() const = 0;
  virtual const char* offMessage() const = 0;

  /// Light fade used when not instant (s).
  static constexpr float kLightFadeTime = 1.0f;

 public:  // lifecycle
  void Start() override;

 protected:
  Sequence FadeCanvasGroup(Ref<CanvasGroup> group, bool fadeIn, float duration);
  Sequence FadeMaterialAlpha(Ref<Material> material, bool fadeIn, float duration);
  Sequence FadeOutLabel(Ref<Text> label, float delay, float duration);

 private:
  SequenceHandle statusFade_;
};

/// Group "DJLight"; flashes "ON" / "OFF".
class DJLightToggleButton : public DJLightGroupToggle {
  DJ_TYPE(DJLightToggleButton, DJLightGroupToggle)
 public:
  const char* groupTag() const override { return "DJLight"; }
  const char* onMessage() const override { return "ON"; }
  const char* offMessage() const override { return "OFF"; }
};

/// Group "DJLight2"; flashes "DJ LIGHTS ON" / "DJ LIGHTS OFF".
class DJLight2ToggleButton : public DJLightGroupToggle {
  DJ_TYPE(DJLight2ToggleButton, DJLightGroupToggle)
 public:
  const char* groupTag() const override { return "DJLight2"; }
  const char* onMessage() const override { return "DJ LIGHTS ON"; }
  const char* offMessage() const override { return "DJ LIGHTS OFF"; }
};

/// Group "DJLight3"; flashes "ON" / "OFF".
class DJLight3ToggleButton : public DJLightGroupToggle {
  DJ_TYPE(DJLight3ToggleButton, DJLightGroupToggle)
 public:
  const char* groupTag() const override { return "DJLight3"; }
  const char* onMessage() const override { return "ON"; }
  const char* offMessage() const override { return "OFF"; }
};

/// Group "DJLight4"; flashes "ON" / "OFF".
class DJLight4ToggleButton : public DJLightGroupToggle {
  DJ_TYPE(DJLight4ToggleButton, DJLightGroupToggle)
 public:
  const char* groupTag() const override { return "DJLight4"; }
  const char* onMessage() const override { return "ON"; }
  const char* offMessage() const override { return "OFF"; }
};

}  // namespace dj
