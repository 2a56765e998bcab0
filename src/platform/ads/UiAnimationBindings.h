// UiAnimationBindings: lets animation clips fade UI widgets. Registers "color.r/g/b/a"
// and "alpha" on Graphic (so Image, Text and RawImage) and "alpha" on CanvasGroup with
// the animation module's property bindings. Kept here, beside the code that needs both
// the UI and the animation module, so neither of those two depends on the other.
#pragma once

namespace dj {

struct UiAnimationBindings {
  /// Registers the bindings (idempotent; AdsModule's constructor calls it). Values are
  /// clamped to 0..1: UI colours and group alpha are not HDR.
  static void Register();
};

}  // namespace dj
