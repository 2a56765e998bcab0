// DecalProjector: receivers found by bounds, their triangles clipped to the box
// (Sutherland–Hodgman against its six faces, fixed-size buffers) and gathered into one mesh.
#include "platform/render/DecalProjector.h"

#include <cmath>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"

namespace dj {

// Builds a world-space mesh from the receiver triangles inside the projector's box. CameraGeometry
// drops distant decals, then UpdateGeometry hashes the box, the settings and the overlapping
// receivers and calls Rebuild only when that hash changes. Rebuild works in box space, where the
// box is a unit cube and clipping needs only comparisons with 0.5, then moves the corners back to
// world space. ReceiverSignature and Rebuild select receivers with the same tests, and these must
// stay in step or changes will be missed.
DJ_REGISTER(DecalProjector) {
  t.Field("size", &DecalProjector::size);
  t.Field("pivot", &DecalProjector::pivot);
  t.Field("drawDistance", &DecalProjector::drawDistance);
  t.Field("scaleMode", &DecalProjector::scaleMode);
  t.Field("maxAngle", &DecalProjector::maxAngle);
  t.Field("surfaceOffset", &DecalProjector::surfaceOffset);
}

namespace {

// A clipped corner: position in box space (the box is -0.5..0.5 on each axis) and the
// receiver's normal in world space.
struct Corner {
  Vector3 p;
  Vector3 n;
};
// A triangle clipped by six planes has at most 3 + 6 corners.
constexpr int kMaxCorners = 9;

// Keeps the part of `in` where sign·p[axis] <= 0.5.
int ClipAgainst(const Corner* in, int count, Corner* out, int axis, float sign) {
  int n = 0;
  for (int i = 0; i < count; ++i) {
    const Corner& a = in[i];
    const Corner& b = in[(i + 1) % count];
    // Signed distances to the plane, zero or positive on the kept side.
    const float da = 0.5f - sign * a.p[axis], db = 0.5f - sign * b.p[axis];
    if (da >= 0) out[n++] = a;
    if ((da >= 0) != (db >= 0)) {
      // The signs differ here, so the divisor is never zero. With sign 1, a at 0.3 and b at 0.7
      // give da = 0.2, db = -0.2 and t = 0.5, which puts the new corner at 0.5.
      const float t = da / (da - db);
      out[n++] = {a.p + (b.p - a.p) * t, a.n + (b.n - a.n) * t};
    }
  }
  return n;
}

void Mix(uint64_t& h, const void* data, size_t bytes) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < bytes; ++i) {
    // Each byte is folded in before the multiply, so the result depends on the order of the data
    // as well as its values.
    h ^= p[i];
    h *= 1099511628211ull;
  }
}

// One opaque material is enough for the whole renderer to receive; null slots are ignored.
bool Receives(const Renderer& r) {
  for (const Ref<Material>& m : r.sharedMaterials)
    if (m && !m->isTransparent()) return true;
  return false;
}

}  // namespace

void DecalProjector::OnEnable() {
  Renderer::OnEnable();
  castShadows = false;
}

Matrix4x4 DecalProjector::BoxMatrix() const {
  const Transform& t = transform();
  Vector3 s = scaleMode == ScaleMode::InheritFromHierarchy ? t.lossyScale() : Vector3::one();
  // The rightmost matrix acts first: the unit cube is scaled to size, moved by the pivot, then
  // posed. With the default size and pivot the box spans z 0 to 1 in front of the object. An
  // inherited scale stretches the pivot too.
  return Matrix4x4::TRS(t.position(), t.rotation(), s) * Matrix4x4::Translate(pivot) * Matrix4x4::Scale(size);
}

Bounds DecalProjector::bounds() const { return LocalToWorldBounds(Bounds({}, Vector3::one()), BoxMatrix()); }

uint64_t DecalProjector::ReceiverSignature(const Matrix4x4& box, const Bounds& boxBounds) const {
  uint64_t h = 14695981039346656037ull;
  Mix(h, &box, sizeof box);
  // The angle and offset are not part of the box matrix, so they are hashed separately to make
  // edits to them trigger a rebuild.
  Mix(h, &maxAngle, sizeof maxAngle);
  Mix(h, &surfaceOffset, sizeof surfaceOffset);
  for (const Renderer* r : Renderer::all()) {
    if (r == this || !r->isActiveAndEnabled() || !r->hasBounds() || !Receives(*r)) continue;
    if (!r->bounds().Intersects(boxBounds)) continue;
    Matrix4x4 model;
    const Mesh* mesh = r->SolidMesh(model);
    if (!mesh) continue;
    // The version stands in for the mesh contents: a vertex edit that leaves it unchanged does not
    // rebuild the decal.
    const uint32_t version = mesh->version();
    Mix(h, &r, sizeof r);
    Mix(h, &mesh, sizeof mesh);
    Mix(h, &version, sizeof version);
    Mix(h, &model, sizeof model);
  }
  return h;
}

void DecalProjector::Rebuild(const Matrix4x4& box, const Bounds& boxBounds) {
  ++rebuilds_;
  mesh_.vertices.clear();
  mesh_.normals.clear();
  mesh_.uv.clear();
  mesh_.triangles.clear();
  const Matrix4x4 worldToBox = box.inverse();
  // The box looks along +z, so its back vector points to the projector; the box's size scales that
  // vector, hence the normalisation.
  const Vector3 towardProjector = (box.MultiplyVector(Vector3::back())).normalized();
  // A larger cosine means a smaller angle: 80 degrees gives about 0.17, and a face passes when its
  // dot product is at least that.
  const float minFacing = std::cos(std::clamp(maxAngle, 0.0f, 90.0f) * 3.14159265f / 180.0f);
  bool overBudget = false;
  for (const Renderer* r : Renderer::all()) {
    if (r == this || !r->isActiveAndEnabled() || !r->hasBounds() || !Receives(*r)) continue;
    if (!r->bounds().Intersects(boxBounds)) continue;
    Matrix4x4 model;
    const Mesh* mesh = r->SolidMesh(model);
    if (!mesh) continue;
    const std::vector<Vector3>& v = mesh->vertices;
    const bool hasNormals = mesh->normals.size() == v.size();
    const Matrix4x4 toBox = worldToBox * model;
    // The inverse transpose keeps normals perpendicular to their surface under non-uniform scale.
    const Matrix4x4 normalToWorld = model.inverse().transpose();
    // A negative triple product of the transformed axes means the model matrix flips handedness,
    // which reverses triangle winding.
    const bool mirrored = Vector3::Dot(Vector3::Cross(model.MultiplyVector(Vector3::right()), model.MultiplyVector(Vector3::up())),
                                       model.MultiplyVector(Vector3::forward())) < 0;
    const int nv = static_cast<int>(v.size());
    for (size_t i = 0; i + 2 < mesh->triangles.size(); i += 3) {
      const int idx[3] = {mesh->triangles[i], mesh->triangles[i + 1], mesh->triangles[i + 2]};
      if (idx[0] < 0 || idx[1] < 0 || idx[2] < 0 || idx[0] >= nv || idx[1] >= nv || idx[2] >= nv) continue;
      Corner a[kMaxCorners], b[kMaxCorners];
      for (int k = 0; k < 3; ++k) a[k].p = toBox.MultiplyPoint3x4(v[idx[k]]);
      // Whole triangle beyond one face of the box: nothing to clip.
      bool outside = false;
      for (int axis = 0; axis < 3 && !outside; ++axis)
        outside = (a[0].p[axis] > 0.5f && a[1].p[axis] > 0.5f && a[2].p[axis] > 0.5f) ||
                  (a[0].p[axis] < -0.5f && a[1].p[axis] < -0.5f && a[2].p[axis] < -0.5f);
      if (outside) continue;
      // Facing: the world face normal (clockwise fronts), flipped back for mirrored models.
      const Vector3 w0 = model.MultiplyPoint3x4(v[idx[0]]), w1 = model.MultiplyPoint3x4(v[idx[1]]),
                    w2 = model.MultiplyPoint3x4(v[idx[2]]);
      Vector3 face = Vector3::Cross(w1 - w0, w2 - w0);
      if (mirrored) face = face * -1.0f;
      const float len = face.magnitude();
      // Slivers without a usable area have no direction, and dividing by their length would spoil
      // the normal.
      if (len < 1e-12f) continue;
      face = face / len;
      if (Vector3::Dot(face, towardProjector) < minFacing) continue;
      for (int k = 0; k < 3; ++k)
        a[k].n = hasNormals ? normalToWorld.MultiplyVector(mesh->normals[idx[k]]).normalized() : face;
      int count = 3;
      Corner* in = a;
      Corner* out = b;
      // Planes 0 and 1 bound x, 2 and 3 bound y, 4 and 5 bound z, the even one at +0.5 and the odd
      // one at -0.5. The swap after each pass leaves the latest polygon in `in`.
      for (int plane = 0; plane < 6 && count >= 3; ++plane) {
        count = ClipAgainst(in, count, out, plane / 2, plane % 2 ? -1.0f : 1.0f);
        std::swap(in, out);
      }
      if (count < 3) continue;
      // Later triangles are still tried, as a smaller one may fit: at 16380 vertices a five-corner
      // polygon is dropped but a four-corner one is kept.
      if (static_cast<int>(mesh_.vertices.size()) + count > kMaxVertices) {
        overBudget = true;
        continue;
      }
      const int base = static_cast<int>(mesh_.vertices.size());
      for (int k = 0; k < count; ++k) {
        // Interpolating between unit normals shortens them, so they are normalised again before
        // scaling the offset.
        const Vector3 n = in[k].n.normalized();
        mesh_.vertices.push_back(box.MultiplyPoint3x4(in[k].p) + n * surfaceOffset);
        mesh_.normals.push_back(n);
        mesh_.uv.push_back({in[k].p.x + 0.5f, in[k].p.y + 0.5f});
      }
      // The convex polygon becomes a fan around its first corner: five corners give (0,1,2),
      // (0,2,3), (0,3,4). Mirrored models swap the last two indices to keep the front side
      // outward.
      for (int k = 1; k + 1 < count; ++k) {
        mesh_.triangles.push_back(base);
        mesh_.triangles.push_back(base + (mirrored ? k + 1 : k));
        mesh_.triangles.push_back(base + (mirrored ? k : k + 1));
      }
    }
  }
  if (overBudget && !warned_) {
    warned_ = true;
    Log::Warning("Render", "Decal on '" + (gameObject() ? gameObject()->name() : std::string("?")) + "' covers more than " +
                               std::to_string(kMaxVertices) + " vertices of its receivers; the rest is left out");
  }
  mesh_.RecalculateBounds();
  mesh_.MarkChanged();
}

const Mesh& DecalProjector::UpdateGeometry() {
  const Matrix4x4 box = BoxMatrix();
  const Bounds boxBounds = bounds();
  const uint64_t sig = ReceiverSignature(box, boxBounds);
  // The rebuild count forces the first build even if the hash happens to equal the initial
  // signature.
  if (sig != signature_ || rebuilds_ == 0) {
    signature_ = sig;
    Rebuild(box, boxBounds);
  }
  return mesh_;
}

const Mesh* DecalProjector::CameraGeometry(const Camera& cam, Matrix4x4& localToWorld, Mesh&) {
  // Tested before UpdateGeometry, so a decal out of range costs no receiver scan; its mesh catches
  // up when next drawn.
  if (Vector3::Distance(cam.transform().position(), bounds().center) > drawDistance) return nullptr;
  if (mesh_.name().empty()) mesh_.SetName("Decal");
  // The vertices are already in world space, so a model matrix would move them twice.
  localToWorld = Matrix4x4::identity();
  return &UpdateGeometry();
}

}  // namespace dj
