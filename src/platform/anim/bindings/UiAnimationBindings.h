// UiAnimationBindings: lets animation clips fade and fill UI widgets: "color.r/g/b/a" and
// "alpha" on Graphic (so Image, Text and RawImage), "fillAmount" on Image and "alpha" on
// CanvasGroup. Registered at start-up by this file, in any scene.
#pragma once

namespace dj {

struct UiAnimationBindings {
  /// Registers the bindings (idempotent; runs at static initialisation). Values are
  /// clamped to 0..1: UI colours, group alpha and fill amounts are not HDR.
  static void Register();
};

}  // namespace dj
