// MeshLod: vertex clustering.
#include "platform/render/MeshLod.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/render/Mesh.h"

namespace dj::MeshLod {

namespace {
/// 0..5: the axis and sign of a normal's largest component.
int Direction(const Vector3& n) {
  const float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
  // Ties go to x, then y, and a zero normal gives 0. For example (-0.2, 0.9, 0.1) gives 2.
  if (ax >= ay && ax >= az) return n.x >= 0 ? 0 : 1;
  if (ay >= az) return n.y >= 0 ? 2 : 3;
  return n.z >= 0 ? 4 : 5;
}
}  // namespace

// Works in two passes: the first puts every vertex in a grid cell and sums positions, the second
// walks the triangles and creates output vertices on demand, so unused vertices are never emitted.
std::unique_ptr<Mesh> Simplify(const Mesh& src, int cellsAcross) {
  const int n = src.vertexCount();
  if (n == 0 || cellsAcross < 1 || src.triangles.empty()) return nullptr;
  Vector3 lo = src.vertices[0], hi = src.vertices[0];
  for (const Vector3& v : src.vertices) lo = Vector3::Min(lo, v), hi = Vector3::Max(hi, v);
  const Vector3 size = hi - lo;
  const float cell = std::max({size.x, size.y, size.z}) / static_cast<float>(cellsAcross);
  // Written as a negation so that a NaN size is rejected along with a zero one.
  if (!(cell > 0)) return nullptr;

  // Spatial cells and their centres of mass.
  std::unordered_map<uint64_t, int> cellOf;
  cellOf.reserve(static_cast<size_t>(n));
  std::vector<int> vertexCell(static_cast<size_t>(n));
  std::vector<Vector3> cellSum;
  std::vector<int> cellCount;
  for (int i = 0; i < n; ++i) {
    const Vector3 p = (src.vertices[i] - lo) / cell;
    // Each axis gets 21 bits of the key. A vertex on the upper edge falls in one extra cell, so 40
    // cells across gives indices 0 to 40.
    const auto q = [](float f) { return static_cast<uint64_t>(std::max(0.0f, std::floor(f))) & 0x1fffff; };
    const uint64_t key = q(p.x) | q(p.y) << 21 | q(p.z) << 42;
    auto [it, fresh] = cellOf.try_emplace(key, static_cast<int>(cellSum.size()));
    if (fresh) cellSum.emplace_back(), cellCount.push_back(0);
    vertexCell[i] = it->second;
    cellSum[it->second] += src.vertices[i];
    ++cellCount[it->second];
  }

  const bool hasNormals = src.normals.size() == static_cast<size_t>(n);
  const bool hasColors = src.colors.size() == static_cast<size_t>(n);
  const bool hasUv = src.uv.size() == static_cast<size_t>(n);
  auto out = std::make_unique<Mesh>();
  out->SetName(src.name() + " LOD");
  std::unordered_map<uint64_t, int> outOf;
  outOf.reserve(cellSum.size() * 2);
  // The output vertex each source vertex went to, for the part it went to it in.
  std::vector<int> memo(static_cast<size_t>(n), -1), memoPart(static_cast<size_t>(n), -1);
  auto corner = [&](int v, int part) {
    // Remembers only the last part a vertex was used in; a vertex shared between parts just goes
    // through the map again.
    if (memoPart[v] == part) return memo[v];
    const int dir = hasNormals ? Direction(src.normals[v]) : 0;
    // Direction takes the low 3 bits, the part the bits above and the cell starts at bit 24. The
    // cap on parts in the loop below keeps these fields from overlapping.
    const uint64_t key = static_cast<uint64_t>(vertexCell[v]) << 24 | static_cast<uint64_t>(part) << 3 | static_cast<uint64_t>(dir);
    auto [it, fresh] = outOf.try_emplace(key, out->vertexCount());
    if (fresh) {
      const int c = vertexCell[v];
      out->vertices.push_back(cellSum[c] / static_cast<float>(cellCount[c]));
      if (hasNormals) out->normals.push_back(Vector3{});
      // Colour and uv come from the first vertex to arrive and are not averaged, unlike position
      // and normal.
      if (hasColors) out->colors.push_back(src.colors[v]);
      if (hasUv) out->uv.push_back(src.uv[v]);
    }
    if (hasNormals) out->normals[it->second] += src.normals[v];
    memo[v] = it->second;
    memoPart[v] = part;
    return it->second;
  };

  const int total = static_cast<int>(src.triangles.size()) / 3 * 3;
  const int parts = src.subMeshes.empty() ? 1 : static_cast<int>(src.subMeshes.size());
  for (int part = 0; part < std::min(parts, 1 << 20); ++part) {
    int start = 0, count = total;
    if (!src.subMeshes.empty()) {
      start = std::clamp(src.subMeshes[part].indexStart / 3 * 3, 0, total);
      // With 12 indices in total, a part starting at 6 with a count of 9 is cut to 6.
      count = std::clamp(src.subMeshes[part].indexCount / 3 * 3, 0, total - start);
    }
    const int first = static_cast<int>(out->triangles.size());
    for (int i = start; i < start + count; i += 3) {
      const int a = src.triangles[i], b = src.triangles[i + 1], c = src.triangles[i + 2];
      if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
      const int na = corner(a, part), nb = corner(b, part), nc = corner(c, part);
      if (na == nb || nb == nc || na == nc) continue;
      out->triangles.insert(out->triangles.end(), {na, nb, nc});
    }
    // Pushed even if all its triangles collapsed, so part numbers still match the material slots.
    if (!src.subMeshes.empty()) out->subMeshes.push_back({first, static_cast<int>(out->triangles.size()) - first});
  }
  // From 400 triangles, 300 are accepted and 301 are not.
  if (out->triangles.size() * 4 > src.triangles.size() * 3) return nullptr;
  for (Vector3& v : out->normals) {
    v = v.normalized();
    if (v.isZero()) v = Vector3::up();
  }
  // Keeps the source's stored box, so both meshes report the same bounds.
  out->SetBounds(src.bounds());
  out->isReadable = src.isReadable;
  return out;
}

}  // namespace dj::MeshLod
