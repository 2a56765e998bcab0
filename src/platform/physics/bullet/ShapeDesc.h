// ShapeDesc: a Bullet-free description of a collider's shape, compared every step to find
// edits and turned into a Bullet shape by the world.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/math/Vector.h"

namespace dj {

class TerrainData;

struct ShapeDesc {
  enum class Kind { None, Box, Sphere, Capsule, ConvexMesh, TriangleMesh, Heightfield };
  Kind kind = Kind::None;
  Vector3 center;           ///< local offset of the shape
  Vector3 size;             ///< box edge lengths
  float radius = 0;         ///< sphere and capsule radius
  float height = 0;         ///< capsule total height (tip to tip)
  int direction = 1;        ///< capsule axis: 0 x, 1 y, 2 z
  const std::vector<Vector3>* vertices = nullptr;
  const std::vector<int>* triangles = nullptr;
  const TerrainData* terrain = nullptr;
  uint32_t revision = 0;    ///< mesh or terrain data revision
  bool operator==(const ShapeDesc&) const = default;
};

}  // namespace dj
