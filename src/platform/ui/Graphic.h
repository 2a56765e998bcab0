// Graphic: the base of everything drawn on a canvas (text, image, raw image). Its colour
// is the owner's; a selectable on the same or a parent object tints it by state
// without touching `color`. Graphics with raycastTarget are what pointers hit.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/math/Color.h"

namespace dj {

class Canvas;
class RectTransform;

class Graphic : public Component {
  DJ_TYPE(Graphic, Component)
 public:
  Color color = Color::white();
  bool raycastTarget = true;

  RectTransform* rectTransform() const;
  Canvas* canvas() const;
  /// The state tint a selectable applies (white when none).
  Color tint() const { return tint_; }
  /// Fades the tint to `target` over `seconds` of unscaled time (0: at once).
  void CrossFadeColor(Color target, float seconds);
  /// Extra alpha set by a widget that shows or hides this graphic (a toggle's checkmark),
  /// kept apart from `color`. 1 by default.
  float rendererAlpha() const { return rendererAlpha_; }
  void SetRendererAlpha(float a) { rendererAlpha_ = a; }
  /// What is drawn: color × tint × renderer alpha (group alpha is applied by the draw list).
  Color drawColor() const {
    Color c = color * tint_;
    c.a *= rendererAlpha_;
    return c;
  }
  /// Advances a running cross-fade (the UI module calls it each frame).
  void UpdateTint(float unscaledDeltaTime);

  void Awake() override;

 private:
  Color tint_ = Color::white();
  float rendererAlpha_ = 1;
  Color fadeFrom_ = Color::white();
  Color fadeTo_ = Color::white();
  float fadeTime_ = 0, fadeDuration_ = 0;
};

}  // namespace dj
