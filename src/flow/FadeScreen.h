// FadeScreen: fades a full-screen image to black in real time (it also runs while the
// game is paused).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace dj {

class Image;

class FadeScreen : public Component {
  DJ_TYPE(FadeScreen, Component)
 public:
  Ref<Image> fadeImage;      ///< required; its alpha is animated
  float fadeDuration = 1.5f; ///< s of real time; 0 or less sets the end alpha at once

  /// Alpha 0 → 1 over fadeDuration.
  void FadeToBlack();
  /// The fade from `startAlpha` to `endAlpha`; colour channels are kept.
  Sequence Fade(float startAlpha, float endAlpha);
};

}  // namespace dj
