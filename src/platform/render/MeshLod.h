// MeshLod: coarser stand-ins of a mesh for drawing it far away. Vertex clustering on a
// grid over the mesh's bounds: every vertex moves to the centre of mass of its grid cell,
// triangles that collapse go, and the rest keep their part (sub-mesh), so materials stay.
// Vertices of one cell share one position whatever their normal, so a closed surface stays
// closed; they keep apart by the main direction of their normal (hard edges stay hard) and
// by part (vertex colours do not bleed between parts).
#pragma once

#include <memory>

namespace dj {

class Mesh;

namespace MeshLod {

/// Grid cells across the mesh's largest side for levels 1 and 2.
inline constexpr int kCellsAcross[3] = {0, 40, 14};
/// Meshes with fewer triangles are drawn as they are at every distance.
inline constexpr int kMinTriangles = 400;

/// The clustered copy of `src` on a grid `cellsAcross` cells over its largest side, or
/// nullptr when that would keep more than 3/4 of the triangles (not worth a second mesh).
std::unique_ptr<Mesh> Simplify(const Mesh& src, int cellsAcross);

}  // namespace MeshLod
}  // namespace dj
