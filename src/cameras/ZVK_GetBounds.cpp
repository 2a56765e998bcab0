// ZVK_GetBounds: renderer bounds of a vehicle-package object.
#include "cameras/ZVK_GetBounds.h"

#include "platform/render/RendererBounds.h"

namespace dj {

float ZVK_GetBounds::MaxBoundsExtent(const SceneObject* object) {
  return object ? RendererBounds::MaxBoundsExtent(*object) : 0.0f;
}

}  // namespace dj
