// TerrainRenderer: finding the height field, deciding when to rebuild, placement.
#include "platform/render/terrain/TerrainRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/Transform.h"
#include "platform/render/BuiltinAsset.h"
#include "platform/render/Material.h"
#include "platform/render/terrain/HeightField.h"
#include "platform/render/terrain/TerrainMesh.h"

namespace dj {

// Draws a terrain by keeping a cached mesh in step with a height-field asset. Queries for
// geometry, bounds or blocking go through UpdateMesh, which finds the asset with source(), hashes
// the inputs with Signature and calls TerrainMesh::Build only when the hash differs. The cache is
// mutable because const queries refresh it, so the first query after a change pays for the
// rebuild. The mesh stays in terrain-local metres, and Placement moves it by the object's position
// alone.
DJ_REGISTER_RECORD(TerrainLayer) {
  t.Field("color", &TerrainLayer::color);
  t.Field("texture", &TerrainLayer::texture);
}

DJ_REGISTER(TerrainRenderer) {
  t.Field("terrainData", &TerrainRenderer::terrainData);
  t.Field("layers", &TerrainRenderer::layers);
  t.Field("maxResolution", &TerrainRenderer::maxResolution);
  t.Field("textureTileSize", &TerrainRenderer::textureTileSize);
}

namespace {

// Captures the target of a reference field through its writer (the one generic way to read
// a Ref<T> field without knowing T).
struct TargetOf : WriteContext {
  const EngineObject* target = nullptr;
  // Called by the field's writer with the object it refers to; the pointer is kept here, and
  // source() ignores the Json that comes out.
  Json ReferenceText(const EngineObject* t) override {
    target = t;
    return nullptr;
  }
};

// FNV-1a over raw bytes, continuing from the value in h, so the order of calls matters. Types with
// padding must be fed field by field, since padding bytes can differ between equal values.
void Mix(uint64_t& h, const void* data, size_t bytes) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < bytes; ++i) {
    h ^= p[i];
    h *= 1099511628211ull;
  }
}

// The mean colour of a texture from at most 32 × 32 of its pixels.
Color MeanColor(const Texture& t) {
  if (t.pixels().empty() || t.width() < 1 || t.height() < 1) return Color::white();
  Color sum(0, 0, 0, 0);
  int n = 0;
  // Steps through the image in even strides, starting half a stride in: a width of 256 gives x =
  // 4, 12, 20 and so on. The stride is at least 1 and its half is below the size, so n is at least
  // 1 at the division.
  const int sx = std::max(1, t.width() / 32), sy = std::max(1, t.height() / 32);
  for (int y = sy / 2; y < t.height(); y += sy)
    for (int x = sx / 2; x < t.width(); x += sx) {
      sum = sum + t.GetPixel(x, y);
      ++n;
    }
  Color c = sum * (1.0f / static_cast<float>(n));
  c.a = 1;
  return c;
}

Material* DefaultMaterial() {
  return BuiltinAsset<Material>("builtin/TerrainMaterial", [] {
    auto m = std::make_unique<Material>(Material::Shader::Lit, Color::white());
    m->SetName("Terrain");
    return m;
  });
}

}  // namespace

void TerrainRenderer::OnEnable() {
  Renderer::OnEnable();
  // Fills in the shared built-in material only if none was assigned, so a material named in the
  // scene is kept.
  if (!sharedMaterial()) SetSharedMaterial(DefaultMaterial());
}

const Asset* TerrainRenderer::source() const {
  if (const Asset* own = terrainData.get()) return own;
  SceneObject* o = gameObject();
  if (!o) return nullptr;
  for (const auto& c : o->components()) {
    // This renderer has a "terrainData" field too, and that one was already found to be null
    // above.
    if (c.get() == this) continue;
    const TypeInfo* declaring = nullptr;
    const FieldInfo* f = c->GetType().FindField("terrainData", &declaring);
    // The name alone doesn't prove the field's kind, so its type is checked before its writer is
    // run to capture the target.
    if (!f || std::string_view(f->ops->typeName()) != "reference") continue;
    TargetOf capture;
    Json ignored;
    f->ops->write(TypeInfo::FieldAddress(c.get(), *declaring, *f), ignored, capture);
    // The type check must come before the static_cast, as a reference may point to an object that
    // is not an Asset.
    if (capture.target && capture.target->GetType().IsA(Asset::StaticType())) return static_cast<const Asset*>(capture.target);
  }
  return nullptr;
}

uint64_t TerrainRenderer::Signature(const Asset* asset) const {
  uint64_t h = 14695981039346656037ull;
  // Mixes in the pointer's value, even when null, so gaining, losing or swapping the asset changes
  // the hash.
  Mix(h, &asset, sizeof asset);
  HeightField f;
  if (asset && HeightField::FromAsset(*asset, f)) {
    const uint32_t gen = asset->generation();
    Mix(h, &gen, sizeof gen);
    // Sizes, array addresses and lengths, revisions (field by field: no padding bytes).
    Mix(h, &f.size, sizeof f.size);
    Mix(h, &f.resolution, sizeof f.resolution);
    // The array's address is hashed, not its samples, which keeps the check cheap on every query.
    // Heights edited in place are noticed only through the revision mixed in below.
    Mix(h, &f.heights, sizeof f.heights);
    Mix(h, &f.heightCount, sizeof f.heightCount);
    Mix(h, &f.alphaWidth, sizeof f.alphaWidth);
    Mix(h, &f.alphaHeight, sizeof f.alphaHeight);
    Mix(h, &f.layers, sizeof f.layers);
    Mix(h, &f.weights, sizeof f.weights);
    Mix(h, &f.weightCount, sizeof f.weightCount);
    Mix(h, &f.revision, sizeof f.revision);
    Mix(h, &f.layersRevision, sizeof f.layersRevision);
  }
  Mix(h, &maxResolution, sizeof maxResolution);
  Mix(h, &textureTileSize, sizeof textureTileSize);
  for (const TerrainLayer& l : layers) {
    Mix(h, &l.color, sizeof l.color);
    const Texture* t = l.texture.get();
    // The version catches a texture whose pixels changed behind the same pointer, since its mean
    // colour is baked into the vertices.
    const uint32_t version = t ? t->version() : 0;
    Mix(h, &t, sizeof t);
    Mix(h, &version, sizeof version);
  }
  return h;
}

const Mesh& TerrainRenderer::UpdateMesh() const {
  const Asset* asset = source();
  const uint64_t sig = Signature(asset);
  // The rebuilds_ test forces the first build, when signature_ still holds its initial 0 and not a
  // computed hash.
  if (sig == signature_ && rebuilds_ > 0) return mesh_;
  // Stored before the data is checked, so bad data is not tried again on each query, only once an
  // input changes.
  signature_ = sig;
  ++rebuilds_;
  HeightField f;
  const bool ok = asset && HeightField::FromAsset(*asset, f) && f.valid();
  // One flag serves both warnings and is not reset, so a renderer logs at most one of them in its
  // lifetime.
  if (!ok && !warned_) {
    warned_ = true;
    const std::string where = gameObject() ? gameObject()->name() : std::string("?");
    if (!asset) Log::Warning("Render", "Terrain renderer on '" + where + "' has no terrain data to draw");
    else
      Log::Warning("Render", "Terrain renderer on '" + where + "': '" + (asset->path().empty() ? asset->name() : asset->path()) +
                                 "' (" + asset->GetType().name + ") is not a height field of 2 or more samples a side");
  }
  if (ok && f.layers > static_cast<int>(layers.size()) && !warned_) {
    warned_ = true;
    Log::Warning("Render", "Terrain renderer on '" + (gameObject() ? gameObject()->name() : std::string("?")) + "': the data has " +
                               std::to_string(f.layers) + " layers but " + std::to_string(layers.size()) +
                               " are described; the rest draw white");
  }
  colors_.clear();
  for (const TerrainLayer& l : layers) colors_.push_back(l.texture ? l.color * MeanColor(*l.texture) : l.color);
  // Without usable data an empty HeightField is passed, which makes Build clear the old mesh.
  TerrainMesh::Build(ok ? f : HeightField(), colors_.data(), static_cast<int>(colors_.size()), maxResolution, textureTileSize, mesh_);
  if (mesh_.name().empty()) mesh_.SetName("Terrain");
  return mesh_;
}

Matrix4x4 TerrainRenderer::Placement() const { return Matrix4x4::Translate(transform().position()); }

bool TerrainRenderer::hasBounds() const { return !UpdateMesh().vertices.empty(); }

Bounds TerrainRenderer::bounds() const {
  const Mesh& m = UpdateMesh();
  if (m.vertices.empty()) return Renderer::bounds();
  return LocalToWorldBounds(m.bounds(), Placement());
}

const Mesh* TerrainRenderer::CameraGeometry(const Camera&, Matrix4x4& localToWorld, Mesh&) {
  const Mesh& m = UpdateMesh();
  if (m.triangles.empty()) return nullptr;
  localToWorld = Placement();
  return &m;
}

const Mesh* TerrainRenderer::SolidMesh(Matrix4x4& localToWorld) const {
  const Mesh& m = UpdateMesh();
  // A null result leaves localToWorld unwritten.
  if (m.triangles.empty()) return nullptr;
  localToWorld = Placement();
  return &m;
}

}  // namespace dj

namespace dj {

bool TerrainRenderer::BlocksSegment(Vector3 from, Vector3 delta, float tMax) const {
  const Asset* asset = source();
  HeightField f;
  if (!asset || !HeightField::FromAsset(*asset, f) || !f.valid() || UpdateMesh().triangles.empty()) return false;
  // Subtracting the position alone matches Placement, which ignores rotation and scale.
  const Vector3 o = from - transform().position();
  const int m = std::clamp(std::min(f.resolution, maxResolution), 2, TerrainMesh::kMaxResolution);
  const float cell = std::min(f.size.x, f.size.z) / static_cast<float>(m - 1);
  const float run = std::sqrt(delta.x * delta.x + delta.z * delta.z) * tMax;
  // Steps cover half a drawn cell horizontally: a 100 m side with 129 vertices has cells of 0.78
  // m, so a 50 m run takes 128 steps. A vertical segment has no run but still gets one step, which
  // tests its end; beyond 4096 steps the spacing grows instead.
  const int steps = std::clamp(static_cast<int>(std::ceil(run / (0.5f * cell))), 1, 4096);
  // Above (+) or below (-) the surface at t; 0 outside the terrain's rectangle. From above,
  // any sample below the surface means the ground is in between; from below, the ground is
  // not drawn (back faces), so it hides nothing.
  auto side = [&](float t) {
    const Vector3 p = o + delta * t;
    if (p.x < 0 || p.z < 0 || p.x > f.size.x || p.z > f.size.z) return 0;
    return p.y >= f.HeightAt(p.x, p.z) ? 1 : -1;
  };
  if (side(0) < 0) return false;
  for (int i = 1; i <= steps; ++i)
    if (side(tMax * static_cast<float>(i) / static_cast<float>(steps)) < 0) return true;
  return false;
}

}  // namespace dj
