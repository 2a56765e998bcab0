// UIDrawer: draws the UI's draw list through the renderer's 2D overlay (Canvas2D) after
// the 3D cameras: images (simple, 9-sliced, filled), raw images (render textures), text
// with its alignment and wrapping, input-field carets, and mask clips. It also gives Text
// its real measurement (for layout) while a renderer runs.
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/UIGraph.h"

namespace dj {

class Canvas2D;
class RenderModule;
class UIModule;

class UIDrawer {
 public:
  /// Registers an overlay with RenderModule::Current(); null when no renderer runs.
  static std::unique_ptr<UIDrawer> Attach(UIModule& module);
  ~UIDrawer();
  UIDrawer(const UIDrawer&) = delete;
  UIDrawer& operator=(const UIDrawer&) = delete;

  /// Draws a draw list into a canvas (the overlay callback, and tests).
  static void DrawElements(const std::vector<UIElement>& elements, Canvas2D& canvas);

 private:
  UIDrawer(UIModule& module, RenderModule& render);
  UIModule& module_;
  RenderModule* render_;
  int overlayId_ = 0;
};

}  // namespace dj
