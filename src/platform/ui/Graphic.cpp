// Graphics: colour, tint cross-fades and the rect they draw in.
#include "platform/ui/Graphic.h"

#include <algorithm>

#include "platform/core/Reflect.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace dj {

// Keeps a tint apart from the graphic's own colour and fades it over time. CrossFadeColor sets up
// the fade and UpdateTint advances it; a fadeDuration_ of 0 means none is running.
DJ_REGISTER(Graphic) {
  t.Field("color", &Graphic::color);
  t.Field("raycastTarget", &Graphic::raycastTarget);
}

void Graphic::Awake() {
  if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const {
  RectTransform* rt = rectTransform();
  return rt ? rt->canvas() : nullptr;
}

void Graphic::CrossFadeColor(Color target, float seconds) {
  if (seconds <= 0) {
    tint_ = target;
    fadeDuration_ = 0;
    return;
  }
  if (fadeDuration_ > 0 && fadeTo_ == target) return;  // already heading there
  // Starting from the current tint avoids a jump when a running fade is redirected.
  fadeFrom_ = tint_;
  fadeTo_ = target;
  fadeTime_ = 0;
  fadeDuration_ = seconds;
}

void Graphic::UpdateTint(float dt) {
  if (fadeDuration_ <= 0) return;
  fadeTime_ += dt;
  // For a 0.2 s fade, 0.05 s in gives 0.25; the cap keeps a long frame from overshooting.
  float t = std::min(1.0f, fadeTime_ / fadeDuration_);
  tint_ = Color::Lerp(fadeFrom_, fadeTo_, t);
  if (t >= 1) fadeDuration_ = 0;
}

}  // namespace dj
