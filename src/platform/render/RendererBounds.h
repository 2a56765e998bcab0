// RendererBounds: world boxes enclosing the renderers of an object and its children
// (lift previews, pivots at the bounds centre, "how big is this model").
#pragma once

#include <optional>

#include "platform/core/math/Bounds.h"

namespace dj {

class SceneObject;

struct RendererBounds {
  /// The union of the world bounds of every renderer on `object` and below it (enabled
  /// ones only unless `includeDisabled`). Nullopt when there is none.
  static std::optional<Bounds> Enclosing(const SceneObject& object, bool includeInactive = false,
                                         bool includeDisabled = false);
  /// The largest half extent of that union; 0 without renderers.
  static float MaxBoundsExtent(const SceneObject& object, bool includeInactive = false);
};

}  // namespace dj
