// FadeScreen: real-time alpha fade of one image.
#include "flow/FadeScreen.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/core/math/Mathf.h"
#include "platform/ui/Image.h"

namespace dj {

// Runs the fade as a sequence that writes the image's alpha once per frame on unscaled time, then
// sets the exact end value.
DJ_REGISTER(FadeScreen) {
  t.Field("fadeImage", &FadeScreen::fadeImage);
  t.Field("fadeDuration", &FadeScreen::fadeDuration);
  t.Method("FadeToBlack", &FadeScreen::FadeToBlack);
}

void FadeScreen::FadeToBlack() { StartSequence(Fade(0, 1)); }

Sequence FadeScreen::Fade(float startAlpha, float endAlpha) {
  if (!fadeImage) co_return;
  Color c = fadeImage->color;
  float t = 0;
  while (t < fadeDuration) {
    // After 0.75 s of a 1.5 s fade from 0 to 1, alpha is 0.5. The image is looked up again each
    // frame because it may vanish between frames.
    t += Time::unscaledDeltaTime();
    c.a = startAlpha + (endAlpha - startAlpha) * Mathf::Clamp01(t / fadeDuration);
    if (Image* img = fadeImage.get()) img->color = c;
    else co_return;
    co_await NextFrame{};
  }
  c.a = endAlpha;
  if (Image* img = fadeImage.get()) img->color = c;
}

}  // namespace dj
