// Canvas scale factors from the screen size.
#include "platform/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Reflect.h"

namespace dj {

// Computes a canvas scale factor from a pixel size and keeps no result; Canvas::DriveRoot calls it
// and stores the value.
DJ_REGISTER(CanvasScaler) {
  t.Field("uiScaleMode", &CanvasScaler::uiScaleMode);
  t.Field("scaleFactor", &CanvasScaler::scaleFactor);
  t.Field("referenceResolution", &CanvasScaler::referenceResolution);
  t.Field("screenMatchMode", &CanvasScaler::screenMatchMode);
  t.Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
}

float CanvasScaler::ComputeScaleFactor(Vector2 px) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
  // Guards the divisions and logarithms below, which need positive sizes.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || px.x <= 0 || px.y <= 0) return 1;
  float w = px.x / referenceResolution.x, h = px.y / referenceResolution.y;
  switch (screenMatchMode) {
    case ScreenMatchMode::MatchWidthOrHeight: {
      float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
      // Blending logarithms treats doubling and halving evenly: w = 2 and h = 0.5 at m = 0.5 give
      // 1, where a plain average would give 1.25.
      return std::pow(2.0f, std::log2(w) * (1 - m) + std::log2(h) * m);
    }
    case ScreenMatchMode::Expand: return std::min(w, h);
    case ScreenMatchMode::Shrink: return std::max(w, h);
  }
  return 1;
}

}  // namespace dj
