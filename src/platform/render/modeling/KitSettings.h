// KitSettings: the fields every modelling-kit builder shares (vertex budget, UV tiling,
// normal smoothing, vertex colour). Each builder's settings struct derives from it and
// adds its own shape fields; every field has a default, sizes are metres.
#pragma once

#include "platform/core/math/Color.h"

namespace dj {

struct KitSettings {
  /// Most vertices the builder may make. Over it, the builder logs one line and lowers its
  /// detail (segments, rings, cells) until the mesh fits; it never allocates past it.
  int vertexBudget = 20000;
  /// Metres per texture repeat: UVs are surface distances divided by this (1: uv in metres).
  float uvTile = 1.0f;
  /// Degrees: faces meeting at less than this share smooth normals, sharper edges are hard.
  /// 0 gives flat facets, 180 smooths everything.
  float smoothAngle = 40.0f;
  /// Vertex colour of every vertex (multiplies the material colour).
  Color color = Color::white();
};

}  // namespace dj
