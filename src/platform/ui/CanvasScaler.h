// CanvasScaler: sets its canvas' scale factor from the screen size: a constant factor, or
// scaled against a reference resolution matching width, height or a blend of both.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"
#include "platform/core/math/Vector.h"

namespace dj {

class CanvasScaler : public Component {
  DJ_TYPE(CanvasScaler, Component)
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
  enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

  ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
  /// ConstantPixelSize: the factor itself.
  float scaleFactor = 1;
  /// ScaleWithScreenSize: the design resolution, pixels.
  Vector2 referenceResolution{800, 600};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  /// 0 matches width, 1 matches height, between blends logarithmically.
  float matchWidthOrHeight = 0;

  /// The scale factor for a screen of `pixels`.
  float ComputeScaleFactor(Vector2 pixels) const;
};

DJ_ENUM(CanvasScaler::ScaleMode, "ConstantPixelSize", "ScaleWithScreenSize");
DJ_ENUM(CanvasScaler::ScreenMatchMode, "MatchWidthOrHeight", "Expand", "Shrink");

}  // namespace dj
