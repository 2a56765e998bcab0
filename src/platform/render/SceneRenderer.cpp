// SceneRenderer: culling, light selection and sorting for one camera.
#include "platform/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/ArtGenerator.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

namespace dj {

namespace {
// Coarse mesh levels built per camera frame at most (a car body takes ~1 ms).
constexpr int kLodBuildsPerFrame = 2;
struct Plane {
  float a, b, c, d;
};

/// Frustum planes of a GL clip-space matrix (inside: a·x + b·y + c·z + d >= 0).
void FrustumPlanes(const Matrix4x4& m, Plane out[6]) {
  auto row = [&](int r) { return Vector4(m(r, 0), m(r, 1), m(r, 2), m(r, 3)); };
  Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  Vector4 p[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  for (int i = 0; i < 6; ++i) {
    float len = std::sqrt(p[i].x * p[i].x + p[i].y * p[i].y + p[i].z * p[i].z);
    if (len < 1e-12f) len = 1;
    out[i] = {p[i].x / len, p[i].y / len, p[i].z / len, p[i].w / len};
  }
}

bool Visible(const Plane planes[6], const Bounds& b) {
  for (int i = 0; i < 6; ++i) {
    const Plane& p = planes[i];
    float r = b.extents.x * std::fabs(p.a) + b.extents.y * std::fabs(p.b) + b.extents.z * std::fabs(p.c);
    float s = p.a * b.center.x + p.b * b.center.y + p.c * b.center.z + p.d;
    if (s < -r) return false;
  }
  return true;
}

float Luminance(Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }
}  // namespace

SceneRenderer::SceneRenderer() = default;
SceneRenderer::~SceneRenderer() = default;

Mesh* SceneRenderer::Scratch() {
  if (scratchUsed_ == scratch_.size()) {
    scratch_.push_back(std::make_unique<Mesh>());
    scratch_.back()->dynamic = true;
    scratch_.back()->SetName("CameraGeometry");
  }
  return scratch_[scratchUsed_++].get();
}

void SceneRenderer::Build(Camera& cam, CameraFrame& f, bool buildGeometry, int64_t frameIndex) {
  scratchUsed_ = 0;
  const QualitySettings::Level& q = QualitySettings::current();
  f.camera = &cam;
  f.view = cam.worldToCameraMatrix();
  f.projection = cam.projectionMatrix();
  f.position = cam.transform().position();
  f.viewport = cam.pixelRect();
  f.target = cam.targetTexture.get();
  f.clear = cam.clearFlags;
  f.background = cam.backgroundColor;
  f.skyTop = RenderSettings::skyTop;
  f.skyHorizon = RenderSettings::skyHorizon;
  f.skyBottom = RenderSettings::skyBottom;
  f.ambient = RenderSettings::ambientLight;
  f.fog = RenderSettings::fog && q.fog;
  f.fogMode = static_cast<int>(RenderSettings::fogMode);
  f.fogColor = RenderSettings::fogColor;
  f.fogDensity = RenderSettings::fogDensity;
  f.fogStart = RenderSettings::fogStartDistance;
  f.fogEnd = RenderSettings::fogEndDistance;
  f.horizonGlow = RenderSettings::horizonGlow;
  f.clouds = RenderSettings::clouds;
  f.stars = RenderSettings::stars;
  f.sunSize = RenderSettings::sunSize;
  f.exposure = RenderSettings::exposure;
  f.hasSun = false;
  f.normalMaps = q.normalMaps && q.pixelLightCount > 0;
  f.detailTextures = q.detailTextures;
  // Post passes belong to the window's frame, not to render textures.
  f.bloom = q.bloom && !cam.targetTexture.get();
  f.antiAliasing = q.antiAliasing && !cam.targetTexture.get();
  f.invertCulling = cam.invertCulling != Camera::invertCullingGlobal();
  f.lights.clear();
  f.opaque.clear();
  f.transparent.clear();
  f.casters.clear();
  f.shadows = false;

  // Lights.
  const Light* sun = nullptr;
  for (Light* l : Light::all()) {
    if (!l->isActiveAndEnabled() || l->intensity <= 0) continue;
    DrawLight d;
    d.type = static_cast<int>(l->type);
    d.position = l->transform().position();
    d.direction = l->transform().forward();
    d.color = ToLinear(l->color) * l->intensity;
    d.color.a = 1;
    d.range = std::max(0.01f, l->range);
    float half = std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f * kDeg2Rad;
    d.cosOuter = std::cos(half);
    d.cosInner = std::cos(half * 0.8f);
    d.perVertex = l->renderMode == Light::RenderMode::ForceVertex;
    d.forcePixel = l->renderMode == Light::RenderMode::ForcePixel;
    if (l->type == Light::Type::Directional && !f.hasSun) {
      // The first directional light is the sun (or moon) of the sky and of the light set.
      if (RenderSettings::overrideSun) {
        d.color = ToLinear(RenderSettings::sunColor) * RenderSettings::sunIntensity;
        d.color.a = 1;
      }
      f.hasSun = true;
      f.sunDirection = d.direction;
      f.sunColor = d.color;
    }
    if (Luminance(d.color) <= 0) continue;
    if (l->type == Light::Type::Directional && l->shadows != Light::Shadows::None && !sun) sun = l;
    f.lights.push_back(d);
  }
  const int maxLights = std::clamp(q.lightCount, 0, 8);
  const int maxPixelLights = std::clamp(q.pixelLightCount, 0, maxLights);

  const Matrix4x4 viewProj = f.projection * f.view;
  Plane planes[6];
  FrustumPlanes(viewProj, planes);
  const Vector3 camFwd = cam.transform().forward();

  std::vector<Scored>& scored = scored_;
  // How much of the view's height a bounding sphere spans: radius · P11 / distance (radius ·
  // P11 for an orthographic view). Far meshes take a coarser stand-in; specks are skipped.
  const bool perspective = f.projection(3, 2) != 0;
  const float heightScale = std::fabs(f.projection(1, 1));
  auto screenSize = [&](const Bounds& b) {
    const float r = b.extents.magnitude();
    if (!perspective) return r * heightScale;
    return r * heightScale / std::max(Vector3::Distance(b.center, f.position), 1e-3f);
  };
  const float lod1 = 0.25f / std::max(q.lodDistance, 0.01f), lod2 = 0.08f / std::max(q.lodDistance, 0.01f);
  // Coarse levels are built on first need, a few a frame, so a scene's first frame stays
  // quick; until built the finer mesh stands in.
  int lodBuilds = kLodBuildsPerFrame;
  auto lodOf = [&](const Mesh* mesh, float size) {
    const int level = size < lod2 ? 2 : size < lod1 ? 1 : 0;
    if (level == 0) return mesh;
    bool wanted = false;
    const Mesh* m = &mesh->Lod(level, false, &wanted);
    if (wanted && lodBuilds > 0) --lodBuilds, m = &mesh->Lod(level);
    return m;
  };

  for (Renderer* r : Renderer::all()) {
    if (!r->isActiveAndEnabled()) continue;
    SceneObject* o = r->gameObject();
    if (!cam.cullingMask.Contains(o->layer())) continue;
    if (r->hasBounds() && !Visible(planes, r->bounds())) continue;
    const float size = r->hasBounds() ? screenSize(r->bounds()) : 1.0f;
    if (size < q.cullSize) continue;
    Matrix4x4 model;
    Mesh* scratch = nullptr;
    if (r->usesScratchGeometry()) {
      if (!buildGeometry) {
        r->visibleFrame_ = frameIndex;
        r->lastFrame_ = frameIndex;
        continue;
      }
      scratch = Scratch();
    }
    const Mesh* mesh = r->CameraGeometry(cam, model, scratch ? *scratch : *Scratch());
    if (!scratch) --scratchUsed_;  // the spare was not needed
    r->lastFrame_ = frameIndex;
    if (!mesh || mesh->triangles.empty()) continue;
    r->visibleFrame_ = frameIndex;

    Bounds wb = r->hasBounds() ? r->bounds() : Bounds(model.GetPosition());
    if (!scratch && r->hasBounds()) mesh = lodOf(mesh, size);
    DrawItem item;
    item.mesh = mesh;
    item.model = model;
    item.viewDepth = Vector3::Dot(wb.center - f.position, camFwd);
    item.farDepth = item.viewDepth + wb.extents.magnitude();
    item.receiveShadows = r->receiveShadows;
    item.hasBounds = r->hasBounds();
    item.bounds = wb;
    item.castShadows = r->castShadows;
    // Nearest, brightest lights first.
    scored.clear();
    for (int i = 0; i < static_cast<int>(f.lights.size()); ++i) {
      const DrawLight& l = f.lights[i];
      float lum = Luminance(l.color);
      const float forced = l.forcePixel ? 1e7f : 0.0f;
      if (l.type == 0) {
        scored.push_back({forced + 1e6f + lum, i});
        continue;
      }
      float d = std::sqrt(wb.SqrDistance(l.position));
      if (d > l.range) continue;
      scored.push_back({forced + lum * (1 - d / l.range) + 1e-3f, i});
    }
    std::sort(scored.begin(), scored.end(), [](const Scored& a, const Scored& b) { return a.score > b.score; });
    item.lightCount = std::min<int>(maxLights, static_cast<int>(scored.size()));
    // Forced per-pixel lights always get a pixel slot; Auto ones while the budget lasts.
    int pixelLeft = maxPixelLights;
    for (int i = 0; i < item.lightCount; ++i) {
      const DrawLight& l = f.lights[scored[i].index];
      item.lights[i] = scored[i].index;
      bool pixel = l.forcePixel || (!l.perVertex && pixelLeft > 0);
      if (pixel && !l.forcePixel) --pixelLeft;
      item.perPixel[i] = pixel;
    }
    // Per-pixel lights first (the shaders loop over [0, pixel count) and the rest), each
    // group keeping its order: brightest first.
    int ordered[8];
    int n = 0;
    for (int pass = 0; pass < 2; ++pass)
      for (int i = 0; i < item.lightCount; ++i)
        if (item.perPixel[i] == (pass == 0)) ordered[n++] = item.lights[i];
    item.pixelLightCount = 0;
    for (int i = 0; i < item.lightCount; ++i) item.pixelLightCount += item.perPixel[i] ? 1 : 0;
    for (int i = 0; i < item.lightCount; ++i) {
      item.lights[i] = ordered[i];
      item.perPixel[i] = i < item.pixelLightCount;
    }

    // One item per part: part i is drawn with material min(i, slots - 1).
    const int materialCount = static_cast<int>(r->sharedMaterials.size());
    const int parts = mesh->subMeshes.empty() ? 1 : static_cast<int>(mesh->subMeshes.size());
    const int indexTotal = static_cast<int>(mesh->triangles.size());
    for (int part = 0; part < parts; ++part) {
      const Material* m = materialCount > 0 ? r->sharedMaterials[std::min(part, materialCount - 1)].get() : nullptr;
      if (!m) m = scratch ? DefaultParticleMaterial() : Material::Default();
      DrawItem it = item;
      it.material = m;
      if (!mesh->subMeshes.empty()) {
        const SubMesh& sm = mesh->subMeshes[part];
        it.indexStart = std::clamp(sm.indexStart / 3 * 3, 0, indexTotal);
        it.indexCount = std::clamp(sm.indexCount / 3 * 3, 0, indexTotal - it.indexStart);
        if (it.indexCount == 0) continue;
      }
      (m->isTransparent() ? f.transparent : f.opaque).push_back(it);
    }
  }
  if (buildGeometry) AddHalos(cam, f, planes);
  // Opaque surfaces front to back by where they end along the view, so a ground that
  // reaches far beyond everything else (its centre may well be nearer than the road on it)
  // comes last and the depth test rejects the pixels others already covered.
  StableSortReusing(f.opaque, sortScratch_, [](const DrawItem& a, const DrawItem& b) {
    if (a.material->renderQueueOffset != b.material->renderQueueOffset)
      return a.material->renderQueueOffset < b.material->renderQueueOffset;
    return a.farDepth < b.farDepth;
  });
  StableSortReusing(f.transparent, sortScratch_, [](const DrawItem& a, const DrawItem& b) {
    if (a.material->renderQueueOffset != b.material->renderQueueOffset)
      return a.material->renderQueueOffset < b.material->renderQueueOffset;
    return a.viewDepth > b.viewDepth;
  });

  // Sun shadow map around the part of the view nearest the camera.
  if (sun && q.shadows && !f.opaque.empty()) {
    float dist = std::min(q.shadowDistance, cam.farClipPlane);
    float radius = dist * 0.5f;
    Vector3 centre = f.position + camFwd * radius;
    Vector3 dir = sun->transform().forward();
    Matrix4x4 lightView = Matrix4x4::TRS(centre - dir * (radius * 3), Quaternion::LookRotation(dir, std::fabs(dir.y) > 0.99f ? Vector3::forward() : Vector3::up()), Vector3::one()).inverse();
    // Snap the centre to shadow texels so the map does not shimmer as the camera moves.
    float texel = 2 * radius / q.shadowResolution;
    lightView(0, 3) = std::floor(lightView(0, 3) / texel) * texel;
    lightView(1, 3) = std::floor(lightView(1, 3) / texel) * texel;
    Matrix4x4 lightProj = Matrix4x4::Ortho(-radius, radius, -radius, radius, 0.1f, radius * 6);
    f.shadowViewProjection = lightProj * lightView;
    f.shadows = true;
    f.softShadows = sun->shadows == Light::Shadows::Soft && q.softShadowFilter;
    f.wideShadowFilter = f.softShadows && q.wideShadowFilter;
    f.shadowResolution = q.shadowResolution;
    // A surface wholly beside the map reads its lit border: it takes the program without
    // the shadow lookup (a filter's reach of two texels kept as margin; beyond the far end
    // the border would compare as shadowed, so only the sides count).
    const float margin = 1 + 4.0f / std::max(1, q.shadowResolution);
    for (DrawItem& it : f.opaque) {
      if (!it.receiveShadows || !it.hasBounds) continue;
      int left = 0, right = 0, below = 0, above = 0, beyond = 0;
      for (int c = 0; c < 8; ++c) {
        const Vector3 e = it.bounds.extents;
        const Vector3 corner = it.bounds.center + Vector3(c & 1 ? e.x : -e.x, c & 2 ? e.y : -e.y, c & 4 ? e.z : -e.z);
        const Vector3 p = f.shadowViewProjection.MultiplyPoint3x4(corner);
        left += p.x < -margin, right += p.x > margin, below += p.y < -margin, above += p.y > margin, beyond += p.z > 1;
      }
      if (beyond == 0 && (left == 8 || right == 8 || below == 8 || above == 8)) it.receiveShadows = false;
    }
    for (Renderer* r : Renderer::all()) {
      if (!r->isActiveAndEnabled() || !r->castShadows || r->usesScratchGeometry() || !r->hasBounds()) continue;
      Bounds b = r->bounds();
      if (std::sqrt(b.SqrDistance(centre)) > radius * 1.5f) continue;
      Matrix4x4 model;
      const Mesh* mesh = r->CameraGeometry(cam, model, *Scratch());
      --scratchUsed_;
      if (!mesh || mesh->triangles.empty()) continue;
      mesh = lodOf(mesh, screenSize(b));
      // Depth only: the whole mesh once, when its first part is an opaque lit surface.
      const Material* m = r->sharedMaterial() ? r->sharedMaterial() : Material::Default();
      if (m->isTransparent() || m->shader != Material::Shader::Lit) continue;
      DrawItem it;
      it.mesh = mesh;
      it.material = m;
      it.model = model;
      f.casters.push_back(it);
    }
  }
}

const Material* SceneRenderer::DefaultParticleMaterial() {
  // Camera-facing geometry without a material: soft round blended sprites.
  if (!particleMaterial_) {
    particleMaterial_ = std::make_unique<Material>(Material::Shader::Particle);
    particleMaterial_->SetName("Default-Particle");
    particleMaterial_->renderMode = Material::RenderMode::Transparent;
    particleMaterial_->doubleSided = true;
    if (Sprite* glow = ArtGenerator::Get("glow")) particleMaterial_->SetMainTexture(glow->texture.get());
  }
  return particleMaterial_.get();
}

void SceneRenderer::AddHalos(const Camera& cam, CameraFrame& f, const void* planesPtr) {
  const Plane* planes = static_cast<const Plane*>(planesPtr);
  Mesh* m = nullptr;
  const Transform& ct = cam.transform();
  const Vector3 right = ct.right(), up = ct.up(), fwd = ct.forward();
  float nearest = 1e30f;
  for (Light* l : Light::all()) {
    if (l->halo <= 0 || l->type == Light::Type::Directional || !l->isActiveAndEnabled() || l->intensity <= 0) continue;
    if (!cam.cullingMask.Contains(l->gameObject()->layer())) continue;
    const Vector3 p = l->transform().position();
    const float radius = l->halo * 0.5f;
    if (!Visible(planes, Bounds(p, Vector3::one() * (radius * 2)))) continue;
    // Pulled towards the camera so the surface the light sits on does not cut the glow.
    Vector3 toCam = f.position - p;
    const float dist = toCam.magnitude();
    if (dist < radius + cam.nearClipPlane) continue;
    const Vector3 c = p + toCam * (std::min(radius, dist * 0.5f) / dist);
    if (!m) {
      m = Scratch();
      m->vertices.clear();
      m->colors.clear();
      m->uv.clear();
      m->normals.clear();
      m->triangles.clear();
      m->subMeshes.clear();
    }
    Color col = l->color * std::min(l->intensity, 2.0f) * 0.5f;
    col.a = 1;
    const Vector3 r = right * radius, u = up * radius;
    const int base = static_cast<int>(m->vertices.size());
    m->vertices.insert(m->vertices.end(), {c - r - u, c - r + u, c + r + u, c + r - u});
    m->uv.insert(m->uv.end(), {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)});
    m->colors.insert(m->colors.end(), {col, col, col, col});
    m->triangles.insert(m->triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    nearest = std::min(nearest, Vector3::Dot(c - f.position, fwd));
  }
  if (!m) return;
  m->MarkChanged();
  if (!haloMaterial_) {
    haloMaterial_ = std::make_unique<Material>(Material::Shader::Particle);
    haloMaterial_->SetName("LightHalo");
    haloMaterial_->renderMode = Material::RenderMode::Additive;
    haloMaterial_->doubleSided = true;
    if (Sprite* glow = ArtGenerator::Get("glow")) haloMaterial_->SetMainTexture(glow->texture.get());
  }
  DrawItem it;
  it.mesh = m;
  it.material = haloMaterial_.get();
  it.model = Matrix4x4::identity();
  it.viewDepth = nearest;
  it.castShadows = it.receiveShadows = false;
  f.transparent.push_back(it);
}

}  // namespace dj
