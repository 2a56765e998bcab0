// Canvas: the root of a UI. A screen-space canvas covers the screen: its rect is the
// screen size divided by its scale factor (set by a CanvasScaler on the same object), and
// its world space is screen pixels (overlay) or a plane in front of its camera. Canvases
// draw after the 3D cameras in increasing sortingOrder, overlays last; inside a canvas
// later siblings draw on top of earlier ones.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"
#include "platform/core/math/Vector.h"

namespace dj {

class Camera;
class RectTransform;

class Canvas : public Component {
  DJ_TYPE(Canvas, Component)
 public:
  enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  /// The camera of a ScreenSpaceCamera or WorldSpace canvas (WorldSpace falls back to
  /// the main camera; ScreenSpaceCamera without one behaves as an overlay).
  Ref<Camera> worldCamera;
  /// World units in front of the camera of a ScreenSpaceCamera canvas.
  float planeDistance = 100;
  int sortingOrder = 0;
  /// Canvas units to screen pixels; written by a CanvasScaler on the same object.
  float scaleFactor = 1;

  /// The outermost enabled canvas above (or this one).
  Canvas* rootCanvas();
  bool isRootCanvas() { return rootCanvas() == this; }
  /// The camera used to map between world and screen, or null for overlay mapping.
  Camera* eventCamera();
  /// World point to screen pixels (bottom-left origin) for this canvas' mode.
  Vector2 WorldToScreen(Vector3 world);
  /// Pixel size the canvas covers (screen or its camera's viewport).
  Vector2 pixelSize();

  /// Enabled canvases in the order they were enabled.
  static const std::vector<Canvas*>& allCanvases();
  /// Runs the layout pass of every canvas now (scalers, root rects, rect transforms,
  /// layout groups and widget visuals). The UI module runs it every frame.
  static void ForceUpdateCanvases();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  /// Order among canvases of equal sortingOrder (enable order).
  uint64_t enableSerial() const { return serial_; }
  /// Places a root canvas' rect transform and Transform for its mode (layout pass).
  void DriveRoot();

 private:
  uint64_t serial_ = 0;
};

DJ_ENUM(Canvas::RenderMode, "ScreenSpaceOverlay", "ScreenSpaceCamera", "WorldSpace");

}  // namespace dj
