// MeshOps: normal smoothing by angle, vertex colours and merging with sub-meshes.
#include "platform/render/modeling/MeshOps.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace dj {

namespace {

// Reworks the arrays of a Mesh in place, or joins several meshes into a new one. SmoothNormals
// runs in stages: it gives vertices at one place a shared id, lists the faces round each id,
// averages a normal per triangle corner, and rebuilds the vertices with one for each distinct
// normal. Transform and Merge share the mirror test, since both must keep fronts facing out.
// Triangle order is kept in smoothing and transforming, so sub-mesh ranges still fit.
constexpr float kWeldGrid = 1e-4f;  // metres: positions closer than this count as one

// Rounds to the nearest grid step, so with a grid of 1e-4 both 0.00012 and 0.00014 give 1. A plain
// cast would cut towards zero and make the cell around 0 twice as wide.
int64_t Quantise(float v, float grid) { return static_cast<int64_t>(std::llround(v / grid)); }

}  // namespace

void MeshOps::SmoothNormals(Mesh& mesh, float angleDegrees) {
  const int nv = mesh.vertexCount();
  const int nt = mesh.triangleCount();
  const int nc = 3 * nt;
  // Position ids by sorting quantised positions: vertices at one place (UV seams, faces
  // built apart) smooth together.
  std::vector<int> pid(nv);
  int np = 0;
  {
    std::vector<std::pair<std::array<int64_t, 3>, int>> keys(nv);
    for (int i = 0; i < nv; ++i) {
      const Vector3 p = mesh.vertices[i];
      keys[i] = {{Quantise(p.x, kWeldGrid), Quantise(p.y, kWeldGrid), Quantise(p.z, kWeldGrid)}, i};
    }
    // Sorting brings equal positions next to each other, so one pass can number them; the id grows
    // only where the key changes.
    std::sort(keys.begin(), keys.end());
    for (int i = 0; i < nv; ++i) {
      if (i > 0 && keys[i].first != keys[i - 1].first) ++np;
      pid[keys[i].second] = np;
    }
    // Turns the last id into the number of ids.
    if (nv > 0) ++np;
  }
  std::vector<Vector3> faceArea(nt), faceUnit(nt);
  for (int t = 0; t < nt; ++t) {
    const int* tri = &mesh.triangles[3 * t];
    Vector3 f = Vector3::Cross(mesh.vertices[tri[1]] - mesh.vertices[tri[0]], mesh.vertices[tri[2]] - mesh.vertices[tri[0]]);
    // Left unnormalised on purpose: its length is twice the face's area, which weights the sums
    // below.
    faceArea[t] = f;
    faceUnit[t] = f.normalized();
  }
  // Faces around each position and corners of each vertex (compressed rows).
  auto rows = [nc](int count, auto keyOf, std::vector<int>& start, std::vector<int>& items, auto itemOf) {
    start.assign(count + 1, 0);
    items.resize(nc);
    // Counts go one place up so that the running sum turns them into row starts. Keys 0, 2, 2 with
    // three rows give 0, 1, 1, 3: row 1 is empty and row 2 holds items 1 and 2.
    for (int c = 0; c < nc; ++c) ++start[keyOf(c) + 1];
    for (int k = 0; k < count; ++k) start[k + 1] += start[k];
    // A separate write position per row leaves `start` intact for the readers.
    std::vector<int> fill(start.begin(), start.end() - 1);
    for (int c = 0; c < nc; ++c) items[fill[keyOf(c)]++] = itemOf(c);
  };
  std::vector<int> posStart, posFaces, vertStart, vertCorners;
  rows(np, [&](int c) { return pid[mesh.triangles[c]]; }, posStart, posFaces, [](int c) { return c / 3; });
  rows(nv, [&](int c) { return mesh.triangles[c]; }, vertStart, vertCorners, [](int c) { return c; });
  // No dot product of unit vectors reaches -2, so 180 degrees joins everything. The small slack
  // keeps coplanar faces together at 0 degrees despite rounding.
  const float cosLimit = angleDegrees >= 180 ? -2.0f : std::cos(std::max(0.0f, angleDegrees) * 3.14159265f / 180.0f) - 1e-5f;

  std::vector<Vector3> cornerNormal(nc);
  for (int c = 0; c < nc; ++c) {
    const int t = c / 3, p = pid[mesh.triangles[c]];
    Vector3 n{};
    for (int k = posStart[p]; k < posStart[p + 1]; ++k) {
      const int f = posFaces[k];
      // Each face is compared with the corner's own face, not with its neighbours in turn. In a
      // bend of three faces 30 degrees apart with a limit of 40, the middle one averages all three
      // and the outer ones two each.
      if (Vector3::Dot(faceUnit[f], faceUnit[t]) >= cosLimit) n += faceArea[f];
    }
    n = n.normalized();
    // Opposite faces can cancel to zero, so the corner falls back to its own face's normal, or to
    // up for a face without area.
    if (n.isZero()) n = faceUnit[t].isZero() ? Vector3::up() : faceUnit[t];
    cornerNormal[c] = n;
  }

  // One output vertex per (vertex, normal), in the builder's vertex order.
  const bool hasUv = mesh.uv.size() == size_t(nv), hasColors = mesh.colors.size() == size_t(nv);
  std::vector<Vector3> pos, nor;
  std::vector<Vector2> uv;
  std::vector<Color> col;
  pos.reserve(nv);
  nor.reserve(nv);
  std::vector<int> tris(mesh.triangles.size());
  std::vector<std::pair<std::array<int64_t, 3>, int>> seen;  // this vertex's normals so far
  for (int v = 0; v < nv; ++v) {
    seen.clear();
    for (int k = vertStart[v]; k < vertStart[v + 1]; ++k) {
      const int c = vertCorners[k];
      const Vector3 n = cornerNormal[c];
      const std::array<int64_t, 3> key{Quantise(n.x, 1e-3f), Quantise(n.y, 1e-3f), Quantise(n.z, 1e-3f)};
      int out = -1;
      for (const auto& [seenKey, index] : seen)
        if (seenKey == key) out = index;
      // A vertex shared by three box sides at a limit of 40 degrees becomes three here, while
      // equal normals reuse one. A vertex that no triangle uses is never written.
      if (out < 0) {
        out = static_cast<int>(pos.size());
        seen.push_back({key, out});
        pos.push_back(mesh.vertices[v]);
        nor.push_back(n);
        if (hasUv) uv.push_back(mesh.uv[v]);
        if (hasColors) col.push_back(mesh.colors[v]);
      }
      tris[c] = out;
    }
  }
  // Replaced only now, because the loops above still read the old arrays.
  mesh.vertices = std::move(pos);
  mesh.normals = std::move(nor);
  mesh.uv = std::move(uv);
  mesh.colors = std::move(col);
  mesh.tangents.clear();
  mesh.triangles = std::move(tris);
  mesh.MarkChanged();
}

namespace {
bool Mirrors(const Matrix4x4& m) {
  // The sign of the triple product of the transformed axes is that of the determinant: scale (-1,
  // 1, 1) mirrors, (-1, -1, 1) is only a turn.
  return Vector3::Dot(Vector3::Cross(m.MultiplyVector(Vector3::right()), m.MultiplyVector(Vector3::up())), m.MultiplyVector(Vector3::forward())) < 0;
}
}  // namespace

void MeshOps::Transform(Mesh& mesh, const Matrix4x4& m) {
  // The inverse transpose keeps normals perpendicular under uneven scale: with scale (2, 1, 1),
  // the direction (1, 1, 0) becomes (0.5, 1, 0) before normalising.
  const Matrix4x4 nm = m.inverse().transpose();
  for (Vector3& v : mesh.vertices) v = m.MultiplyPoint3x4(v);
  for (Vector3& n : mesh.normals) n = nm.MultiplyVector(n).normalized();
  const bool mirrored = Mirrors(m);
  // Tangents lie in the surface, so they move with `m` itself; w holds the handedness, which a
  // mirror reverses.
  for (Vector4& t : mesh.tangents) t = Vector4(m.MultiplyVector(Vector3(t)).normalized(), mirrored ? -t.w : t.w);
  if (mirrored)
    for (size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) std::swap(mesh.triangles[i + 1], mesh.triangles[i + 2]);
  mesh.RecalculateBounds();
  mesh.MarkChanged();
}

void MeshOps::Paint(Mesh& mesh, Color color) {
  mesh.colors.assign(mesh.vertices.size(), color);
  mesh.MarkChanged();
}

void MeshOps::PaintPart(Mesh& mesh, int part, Color color) {
  if (mesh.colors.size() != mesh.vertices.size()) mesh.colors.assign(mesh.vertices.size(), Color::white());
  int first = 0, count = 0;
  if (mesh.subMeshes.empty()) {
    if (part != 0) return;
    count = static_cast<int>(mesh.triangles.size());
  } else {
    if (part < 0 || part >= static_cast<int>(mesh.subMeshes.size())) return;
    first = mesh.subMeshes[part].indexStart;
    count = mesh.subMeshes[part].indexCount;
  }
  const int n = mesh.vertexCount();
  for (int i = first; i < first + count && i < static_cast<int>(mesh.triangles.size()); ++i) {
    const int v = mesh.triangles[i];
    // Colour belongs to the vertex, so one shared with another sub-mesh changes there too.
    if (v >= 0 && v < n) mesh.colors[v] = color;
  }
  mesh.MarkChanged();
}

std::unique_ptr<Mesh> MeshOps::Merge(const std::vector<MergePart>& parts, std::string_view name) {
  auto merged = std::make_unique<Mesh>();
  merged->SetName(std::string(name));
  int slots = 0;
  size_t vertices = 0, indices = 0;
  bool anyColors = false;
  for (const MergePart& p : parts) {
    if (!p.mesh) continue;
    // Negative slots count as 0. Materials 0 and 3 alone make four slots, with 1 and 2 empty.
    slots = std::max(slots, std::max(0, p.material) + 1);
    vertices += p.mesh->vertices.size();
    indices += p.mesh->triangles.size();
    anyColors = anyColors || !p.mesh->colors.empty();
  }
  merged->vertices.reserve(vertices);
  merged->normals.reserve(vertices);
  merged->uv.reserve(vertices);
  merged->triangles.reserve(indices);
  if (anyColors) merged->colors.reserve(vertices);
  // Slot by slot, so each material's triangles are one contiguous range.
  for (int slot = 0; slot < slots; ++slot) {
    const int start = static_cast<int>(merged->triangles.size());
    for (const MergePart& p : parts) {
      if (!p.mesh || std::max(0, p.material) != slot) continue;
      const Mesh& m = *p.mesh;
      // Taken before this part's vertices are added, as it shifts the part's indices to their
      // place in the merged mesh.
      const int base = merged->vertexCount();
      const size_t n = m.vertices.size();
      const Matrix4x4 nm = p.transform.inverse().transpose();
      for (size_t i = 0; i < n; ++i) {
        merged->vertices.push_back(p.transform.MultiplyPoint3x4(m.vertices[i]));
        // Fallback values keep all the arrays the same length when a part lacks normals, UVs or
        // colours.
        merged->normals.push_back(m.normals.size() == n ? nm.MultiplyVector(m.normals[i]).normalized() : Vector3::up());
        merged->uv.push_back(m.uv.size() == n ? m.uv[i] : Vector2{});
        if (anyColors) merged->colors.push_back(m.colors.size() == n ? m.colors[i] : Color::white());
      }
      // A mirroring transform turns the winding inside out: swap two corners back.
      const bool mirrored = Mirrors(p.transform);
      for (size_t i = 0; i + 2 < m.triangles.size(); i += 3) {
        merged->triangles.push_back(base + m.triangles[i]);
        merged->triangles.push_back(base + m.triangles[i + (mirrored ? 2 : 1)]);
        merged->triangles.push_back(base + m.triangles[i + (mirrored ? 1 : 2)]);
      }
    }
    merged->subMeshes.push_back(SubMesh{start, static_cast<int>(merged->triangles.size()) - start});
  }
  merged->RecalculateTangents();
  merged->RecalculateBounds();
  merged->MarkChanged();
  return merged;
}

}  // namespace dj
