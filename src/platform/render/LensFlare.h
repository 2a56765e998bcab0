// LensFlare: screen-space flare sprites at its object's position as seen by the main
// camera (headlamps, show lights). Fades in and out at `fadeSpeed` as the point enters or
// leaves the view or goes behind something solid (the sight line from the camera is tested
// against opaque renderers' bounds, then their triangles, on the CPU; the flare's own object
// and its children never hide it). Lights with a flare asset flare too.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/math/Color.h"
#include "platform/core/math/Vector.h"

namespace dj {

class Camera;
class Canvas2D;
class Flare;

class LensFlare : public Component {
  DJ_TYPE(LensFlare, Component)
 public:
  float brightness = 1;
  Color color{1, 1, 1, 1};
  float fadeSpeed = 3;  ///< 1/s
  /// Element list; null uses Flare::Default().
  Ref<Flare> flare;

  /// 0..1 visibility after fading.
  float visibility() const { return fade_; }

  ~LensFlare() override;
  void OnEnable() override;
  void OnDisable() override;

  /// Draws every enabled flare (and every light with a flare asset) for Camera::main().
  static void DrawAll(Canvas2D& canvas, float deltaSeconds);
  /// True when an opaque renderer that `camera` draws lies between it and `worldPoint`
  /// (renderers on `ignore` and below it, and anything within 5 cm of the point, do not
  /// count). Allocation-free.
  static bool IsOccluded(const Camera& camera, Vector3 worldPoint, const SceneObject* ignore = nullptr);

 private:
  int listIndex_ = -1;
  float fade_ = 0;
};

}  // namespace dj
