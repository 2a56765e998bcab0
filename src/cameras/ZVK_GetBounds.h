// ZVK_GetBounds: the vehicle package's size measure of an object: the box enclosing all
// renderers below it. Sizes wheels, cameras and effects.
#pragma once

namespace dj {

class SceneObject;

struct ZVK_GetBounds {
  /// The largest of the three half-extents (m) of the box that encloses every enabled
  /// renderer on `object` and below it; 0 without renderers or without an object.
  static float MaxBoundsExtent(const SceneObject* object);
};

}  // namespace dj
