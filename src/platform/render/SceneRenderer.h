// SceneRenderer: turns the live renderers and lights into a CameraFrame for one camera:
// frustum culling, layer masks, the nearest lights per object, sorting, and the sun's
// shadow casters. Backend-neutral; the null backend runs it too.
#pragma once

#include <memory>
#include <vector>

#include "platform/render/backend/RenderBackend.h"

namespace dj {

class Mesh;

class SceneRenderer {
 public:
  SceneRenderer();
  ~SceneRenderer();
  /// Fills `frame` for `camera` (matrices read now). `buildGeometry` false skips
  /// camera-built geometry (null backend: nothing would draw it).
  void Build(Camera& camera, CameraFrame& frame, bool buildGeometry, int64_t frameIndex);

 private:
  Mesh* Scratch();
  std::vector<std::unique_ptr<Mesh>> scratch_;
  size_t scratchUsed_ = 0;
};

}  // namespace dj
