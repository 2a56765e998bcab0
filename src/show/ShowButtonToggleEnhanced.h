// ShowButtonToggleEnhanced: a button that shows or hides the DJ control button, with a
// click sound, a short vibration, the target's "FadeIn"/"FadeOut" animation states when
// it has an animator, an ON/OFF label and the messages "🎵 Your DJ is ON!" /
// "🔇 Your DJ is OFF!" that stay two seconds and fade over one.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/math/Color.h"

namespace dj {

class Animator;
class AudioSource;
class Button;
class Text;

class ShowButtonToggleEnhanced : public Component {
  DJ_TYPE(ShowButtonToggleEnhanced, Component)
 public:
  Ref<Button> showButton;        ///< optional; ToggleTargetButton is added to its clicks
  Ref<Button> targetButton;      ///< the DJ control button shown or hidden
  Ref<Text> statusText;          ///< optional; "ON" / "OFF"
  Ref<Text> djStatusText;        ///< optional; the DJ message line
  Ref<AudioSource> clickSound;   ///< optional; played on every press
  Ref<Animator> targetAnimator;  ///< optional; the target's "FadeIn"/"FadeOut" states

  // State.
  bool isVisible = false;

  /// Seconds between the "FadeOut" state and hiding the target.
  static constexpr float kHideDelay = 0.5f;

  void ToggleTargetButton();
  void UpdateUI();
  /// Shows `message` at full opacity in `color` for 2 s, then fades it over 1 s.
  void ShowDJStatus(std::string message, Color color);
  /// Deactivates the target button (called by name, kHideDelay after "FadeOut").
  void HideButton();

 public:  // lifecycle
  void Start() override;

 private:
  Sequence FadeOutLabel(Ref<Text> label, float delay, float duration);
  SequenceHandle statusFade_;
};

}  // namespace dj
