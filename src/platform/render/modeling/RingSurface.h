// RingSurface: the kit-internal surface through rings of equal point counts (lofts,
// extrusions, sweeps) and flat caps on a ring. Not for game code: use Loft/Extrude/Sweep.
#pragma once

#include <vector>

#include "platform/render/modeling/MeshBuilder.h"

namespace dj {

/// Adds vertices ring by ring and joins them. u = distance around the ring, v = `along[i]`
/// (or the distance between ring centroids when `along` is empty), both / `tile`. With
/// `closedRing` each ring wraps (a seam column repeats point 0). Front: cross(dP/du, dP/dv),
/// or the back with `flip`.
void AddRingSurface(MeshBuilder& b, const std::vector<std::vector<Vector3>>& rings, bool closedRing, bool flip, float tile,
                    const std::vector<float>& along = {});
/// A flat cap over one ring, front towards `facing`, UVs projected on its plane.
void AddRingCap(MeshBuilder& b, const std::vector<Vector3>& ring, Vector3 facing, float tile);
/// Newell normal of a ring (length: twice its area); follows the right-hand rule of Cross.
Vector3 RingNormal(const std::vector<Vector3>& ring);

}  // namespace dj
