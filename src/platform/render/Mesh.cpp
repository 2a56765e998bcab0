// Mesh: geometry arrays, normals, tangents and bounds.
#include "platform/render/Mesh.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Reflect.h"
#include "platform/render/MeshLod.h"

namespace dj {

// Rebuilds a mesh's derived data (normals, tangents, bounds), merges other meshes into it and
// hands out cached coarser levels. The arrays are public, so the version counter ties edits to the
// level cache: once MarkChanged has run, the next Lod call that reaches the version check drops
// the old levels. Tangents are made perpendicular to the normals, so normals have to be up to date
// first.
DJ_REGISTER(Mesh) {
  t.Field("vertices", &Mesh::vertices);
  t.Field("normals", &Mesh::normals);
  t.Field("uv", &Mesh::uv);
  t.Field("triangles", &Mesh::triangles);
  t.Field("isReadable", &Mesh::isReadable);
}

// The version and the level cache are not copied: the copy starts at version 1 with no levels of
// its own.
Mesh::Mesh(const Mesh& o)
    : vertices(o.vertices), normals(o.normals), tangents(o.tangents), colors(o.colors), uv(o.uv),
      triangles(o.triangles), subMeshes(o.subMeshes), isReadable(o.isReadable), dynamic(o.dynamic), bounds_(o.bounds_) {
  SetName(o.name() + " Instance");
}

// Indexed by level, with slot 0 unused. A level that is marked built but holds null was tried and
// gained nothing.
struct Mesh::LodCache {
  uint32_t version = 0;
  bool changing = false;  ///< changed after its levels were built: drawn as it is from then on
  bool built[3] = {};
  std::unique_ptr<Mesh> level[3];
};

Mesh::Mesh() = default;
// Defined here because the unique_ptr can only destroy LodCache where that type is complete.
Mesh::~Mesh() = default;

const Mesh& Mesh::Lod(int level, bool build, bool* wanted) const {
  if (level <= 0 || dynamic || triangleCount() < MeshLod::kMinTriangles) return *this;
  level = std::min(level, 2);
  if (!lods_) lods_ = std::make_unique<LodCache>();
  // Tested before the version, so once the flag is set it stays set whatever later edits do.
  if (lods_->changing) return *this;
  if (lods_->version != version_) {
    // A mesh edited while in use (a dent, a rebuilt decal) would rebuild its levels at every
    // edit: such a mesh keeps its full detail instead.
    const bool wasBuilt = lods_->built[1] || lods_->built[2];
    *lods_ = LodCache{version_};
    // Set after the reset, which would otherwise clear it. The reset also destroys the old levels,
    // so references returned by earlier calls end here.
    lods_->changing = wasBuilt;
    if (wasBuilt) return *this;
  }
  if (!lods_->built[level]) {
    if (!build) {
      if (wanted) *wanted = true;
      // Level 2 may still be served by a finished level 1; if that is not built either, the inner
      // call returns this mesh.
      return level == 2 ? Lod(1, false, wanted) : *this;
    }
    // Marked before the result is known, so a mesh that cannot be simplified usefully is not tried
    // again at each draw.
    lods_->built[level] = true;
    lods_->level[level] = MeshLod::Simplify(*this, MeshLod::kCellsAcross[level]);
  }
  if (lods_->level[level]) return *lods_->level[level];
  // A level that gains nothing falls back to the finer one.
  return level == 2 ? Lod(1, build, wanted) : *this;
}

void Mesh::Clear() {
  vertices.clear();
  normals.clear();
  tangents.clear();
  colors.clear();
  uv.clear();
  triangles.clear();
  subMeshes.clear();
  bounds_ = Bounds();
  MarkChanged();
}

// The cross product is left unnormalized while summing, so its length, twice the triangle's area,
// acts as the weight: legs of 1 and 1 add a vector of length 1, legs of 2 and 2 one of length 4.
void Mesh::RecalculateNormals() {
  normals.assign(vertices.size(), Vector3{});
  const int n = static_cast<int>(vertices.size());
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
    // Clockwise front faces in a left-handed world: (b-a)×(c-a) points out of the front.
    Vector3 f = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    normals[a] += f;
    normals[b] += f;
    normals[c] += f;
  }
  for (Vector3& v : normals) {
    v = v.normalized();
    // Vertices that no valid triangle uses, or whose sums cancel out, still get a unit normal.
    if (v.isZero()) v = Vector3::up();
  }
  MarkChanged();
}

// Does not bump the version. Code that edits the vertices directly has to call this too, since
// bounds() returns the stored box.
void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    bounds_ = Bounds();
    return;
  }
  Vector3 lo = vertices[0], hi = vertices[0];
  for (const Vector3& v : vertices) {
    lo = Vector3::Min(lo, v);
    hi = Vector3::Max(hi, v);
  }
  bounds_ = Bounds::FromMinMax(lo, hi);
}

void Mesh::RecalculateTangents() {
  const size_t n = vertices.size();
  // Without matching uvs and normals the existing tangents are left as they are.
  if (uv.size() != n || normals.size() != n) return;
  std::vector<Vector3> tan(n), bit(n);
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    int ia = triangles[i], ib = triangles[i + 1], ic = triangles[i + 2];
    if (ia < 0 || ib < 0 || ic < 0 || size_t(ia) >= n || size_t(ib) >= n || size_t(ic) >= n) continue;
    Vector3 e1 = vertices[ib] - vertices[ia], e2 = vertices[ic] - vertices[ia];
    Vector2 d1 = uv[ib] - uv[ia], d2 = uv[ic] - uv[ia];
    // Determinant of the uv edges. Near zero the uvs span no area and give no direction, so the
    // triangle is skipped before the division. With uv edges (1,0) and (0,1) it is 1, and the
    // tangent is simply e1.
    float r = d1.x * d2.y - d2.x * d1.y;
    if (std::fabs(r) < 1e-12f) continue;
    r = 1.0f / r;
    Vector3 sd = (e1 * d2.y - e2 * d1.y) * r;
    Vector3 td = (e2 * d1.x - e1 * d2.x) * r;
    for (int k : {ia, ib, ic}) {
      tan[k] += sd;
      bit[k] += td;
    }
  }
  tangents.resize(n);
  for (size_t i = 0; i < n; ++i) {
    Vector3 nn = normals[i];
    // Removes the part along the normal, leaving the tangent in the surface plane.
    Vector3 t = (tan[i] - nn * Vector3::Dot(nn, tan[i])).normalized();
    // With no usable uv direction any perpendicular will do; the helper axis switches to right
    // when the normal is nearly vertical, where a cross product with up would vanish.
    if (t.isZero()) t = Vector3::Cross(nn, std::fabs(nn.y) < 0.99f ? Vector3::up() : Vector3::right()).normalized();
    // Records whether the uvs are mirrored, so that cross(normal, tangent) * w points along the
    // bitangent.
    float w = Vector3::Dot(Vector3::Cross(nn, t), bit[i]) < 0 ? -1.0f : 1.0f;
    tangents[i] = Vector4(t, w);
  }
  MarkChanged();
}

namespace {

// Copies the vertex data of `o` transformed by `m` and its triangles offset past the
// existing vertices (the shared half of Append and AppendPart; parts are left to them).
void AppendData(Mesh& d, const Mesh& o, const Matrix4x4& m) {
  const int base = static_cast<int>(d.vertices.size());
  const size_t n = o.vertices.size();
  // Incoming colours are taken only if this mesh already has colours or is still empty.
  const bool hadColors = !d.colors.empty() || base == 0;
  d.vertices.reserve(base + n);
  for (size_t i = 0; i < n; ++i) d.vertices.push_back(m.MultiplyPoint3x4(o.vertices[i]));
  // The inverse transpose keeps normals perpendicular to their surface under non-uniform scale.
  Matrix4x4 nm = m.inverse().transpose();
  if (o.normals.size() == n) {
    // Pads earlier vertices that had no normals, so the new entries line up with their own
    // vertices.
    d.normals.resize(base);
    for (size_t i = 0; i < n; ++i) d.normals.push_back(nm.MultiplyVector(o.normals[i]).normalized());
  }
  if (o.uv.size() == n) {
    d.uv.resize(base);
    d.uv.insert(d.uv.end(), o.uv.begin(), o.uv.end());
  }
  if (o.colors.size() == n && hadColors) {
    d.colors.resize(base, Color::white());
    d.colors.insert(d.colors.end(), o.colors.begin(), o.colors.end());
  }
  d.triangles.reserve(d.triangles.size() + o.triangles.size());
  for (int t : o.triangles) d.triangles.push_back(t + base);
}

// Gives an unsplit mesh an explicit part list (its triangles so far become part 0).
void SplitIntoParts(Mesh& d) {
  if (d.subMeshes.empty() && !d.triangles.empty())
    d.subMeshes.push_back(SubMesh{0, static_cast<int>(d.triangles.size())});
}

}  // namespace

int Mesh::partCount() const {
  if (!subMeshes.empty()) return static_cast<int>(subMeshes.size());
  return triangles.empty() ? 0 : 1;
}

void Mesh::Append(const Mesh& o, const Matrix4x4& m) {
  const int start = static_cast<int>(triangles.size());
  const bool split = !subMeshes.empty() || !o.subMeshes.empty();
  // Has to run before the triangles are added, or part 0 would swallow the new ones as well.
  if (split) SplitIntoParts(*this);
  AppendData(*this, o, m);
  if (split) {
    if (o.subMeshes.empty()) {
      if (!o.triangles.empty()) subMeshes.push_back(SubMesh{start, static_cast<int>(o.triangles.size())});
    } else {
      // Ranges move by the triangles already present: with 6 indices here, a part {3, 6} becomes
      // {9, 6}.
      for (const SubMesh& p : o.subMeshes) subMeshes.push_back(SubMesh{start + p.indexStart, p.indexCount});
    }
  }
  RecalculateBounds();
  MarkChanged();
}

int Mesh::AppendPart(const Mesh& o, const Matrix4x4& m) {
  const int start = static_cast<int>(triangles.size());
  SplitIntoParts(*this);
  AppendData(*this, o, m);
  // Added even when `o` has no triangles, so the returned index always names a real part.
  subMeshes.push_back(SubMesh{start, static_cast<int>(o.triangles.size())});
  RecalculateBounds();
  MarkChanged();
  return static_cast<int>(subMeshes.size()) - 1;
}

}  // namespace dj
