// TerrainMesh: grid vertices, slope normals, blended layer colours and the index list.
#include "platform/render/terrain/TerrainMesh.h"

#include <algorithm>

namespace dj {

// Resamples a height field into a regular m by m grid, then lists the triangles that join it. Each
// vertex takes its height from HeightAt, its normal from nearby height differences and its colour
// from the layer weights. All old contents are dropped first, so an invalid field leaves an empty
// mesh whose bounds and change mark are still brought up to date.
void TerrainMesh::Build(const HeightField& f, const Color* colors, int colorCount, int maxResolution, float tileSize, Mesh& out) {
  out.vertices.clear();
  out.normals.clear();
  out.colors.clear();
  out.uv.clear();
  out.tangents.clear();
  out.triangles.clear();
  out.subMeshes.clear();
  if (!f.valid()) {
    out.RecalculateBounds();
    out.MarkChanged();
    return;
  }
  const int m = std::clamp(std::min(f.resolution, maxResolution), 2, kMaxResolution);
  const float dx = f.size.x / static_cast<float>(m - 1), dz = f.size.z / static_cast<float>(m - 1);
  const float tile = tileSize > 0 ? tileSize : 1.0f;
  const size_t count = static_cast<size_t>(m) * static_cast<size_t>(m);
  out.vertices.reserve(count);
  out.normals.reserve(count);
  out.colors.reserve(count);
  out.uv.reserve(count);
  for (int iz = 0; iz < m; ++iz) {
    for (int ix = 0; ix < m; ++ix) {
      // The last row and column land exactly on the far edge.
      const float x = ix == m - 1 ? f.size.x : static_cast<float>(ix) * dx;
      const float z = iz == m - 1 ? f.size.z : static_cast<float>(iz) * dz;
      out.vertices.push_back({x, f.HeightAt(x, z), z});
      // Neighbours are cut off at the terrain's edge, and the slope is divided by the span that
      // remains: 2 * dx inside, but dx on a border, where the difference becomes one-sided.
      const float xl = std::max(x - dx, 0.0f), xr = std::min(x + dx, f.size.x);
      const float zb = std::max(z - dz, 0.0f), zf = std::min(z + dz, f.size.z);
      const float sx = (f.HeightAt(xr, z) - f.HeightAt(xl, z)) / (xr - xl);
      const float sz = (f.HeightAt(x, zf) - f.HeightAt(x, zb)) / (zf - zb);
      out.normals.push_back(Vector3(-sx, 1, -sz).normalized());
      out.uv.push_back({x / tile, z / tile});
      const float u = x / f.size.x, v = z / f.size.z;
      Color sum(0, 0, 0, 0);
      float total = 0;
      for (int l = 0; l < f.layers; ++l) {
        const float w = std::max(f.WeightAt(u, v, l), 0.0f);
        if (w <= 0) continue;
        const Color c = l < colorCount ? colors[l] : Color::white();
        sum = sum + c * w;
        total += w;
      }
      // Dividing by the total keeps brightness steady when weights don't add up to 1: 0.2 and 0.2
      // blend half and half. With almost no weight the first layer's colour is used, which also
      // avoids dividing by zero.
      Color c = total > 1e-4f ? sum * (1 / total) : (colorCount > 0 ? colors[0] : Color::white());
      c.a = 1;
      out.colors.push_back(c);
    }
  }
  // Two triangles a cell, clockwise seen from above.
  out.triangles.reserve(static_cast<size_t>(m - 1) * static_cast<size_t>(m - 1) * 6);
  for (int iz = 0; iz + 1 < m; ++iz)
    for (int ix = 0; ix + 1 < m; ++ix) {
      // Vertices are stored row by row, so b is one row further along z than a, and d one column
      // further along x.
      const int a = iz * m + ix, b = a + m, c = b + 1, d = a + 1;
      out.triangles.insert(out.triangles.end(), {a, b, c, a, c, d});
    }
  out.RecalculateBounds();
  out.MarkChanged();
}

}  // namespace dj
