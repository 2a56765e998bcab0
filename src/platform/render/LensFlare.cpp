// LensFlare: visibility (in view and not hidden behind solid renderers), fading and drawing
// of flare elements.
#include "platform/render/LensFlare.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/core/Reflect.h"
#include "platform/core/Transform.h"
#include "platform/render/ArtGenerator.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas2D.h"
#include "platform/render/Flare.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/RenderTexture.h"
#include "platform/core/ReflectMath.h"
#include "platform/render/Sprite.h"

namespace dj {

// Draws additive flare sprites for enabled LensFlare components and for lights that carry a flare
// asset. DrawAll visits both, and DrawFlare projects the point, asks IsOccluded about the sight
// line, moves a stored fade value up or down, and lays the elements out along the line through the
// view centre. Components keep their fade in fade_, lights in a shared map. OnEnable and OnDisable
// maintain the component list, which holds plain pointers and owns nothing.
DJ_REGISTER(LensFlare) {
  t.Field("brightness", &LensFlare::brightness);
  t.Field("color", &LensFlare::color);
  t.Field("fadeSpeed", &LensFlare::fadeSpeed);
  t.Field("flare", &LensFlare::flare);
}

namespace {
std::vector<LensFlare*>& List() {
  static std::vector<LensFlare*> list;
  return list;
}
// Fade state of lights that flare through their flare asset, by light slot.
std::unordered_map<uint64_t, float>& LightFades() {
  static std::unordered_map<uint64_t, float> fades;
  return fades;
}

// Distance before the source where blockers stop counting (the lamp's own lens, a wall it
// is mounted on).
constexpr float kSourceMargin = 0.05f;

// True when the segment o + t·d, t in [tMin, tMax], meets the box (slab test).
bool SegmentBox(Vector3 o, Vector3 d, const Bounds& b, float tMin, float tMax) {
  const Vector3 mn = b.min(), mx = b.max();
  for (int a = 0; a < 3; ++a) {
    // A segment parallel to this pair of faces does not cross them, so checking that it starts
    // between them is enough; this also avoids dividing by almost zero.
    if (std::fabs(d[a]) < 1e-12f) {
      if (o[a] < mn[a] || o[a] > mx[a]) return false;
      continue;
    }
    // t counts in lengths of d: from z = 0 with d.z = 10, a box from z 4 to 6 gives 0.4 to 0.6. A
    // negative d swaps entry and exit.
    float t0 = (mn[a] - o[a]) / d[a], t1 = (mx[a] - o[a]) / d[a];
    if (t0 > t1) std::swap(t0, t1);
    tMin = std::max(tMin, t0);
    tMax = std::min(tMax, t1);
    if (tMin > tMax) return false;
  }
  return true;
}

bool Opaque(const Renderer& r) {
  // One solid material is enough. Null slots are skipped, so a renderer without materials hides
  // nothing.
  for (const Ref<Material>& m : r.sharedMaterials)
    if (m && !m->isTransparent()) return true;
  return false;
}

void DrawFlare(Canvas2D& canvas, const Camera& cam, Vector3 world, const SceneObject* owner, const Flare& flare, Color color,
               float brightness, float& fade, float fadeSpeed, float dt) {
  Vector3 vp = cam.WorldToViewportPoint(world);
  bool visible = vp.z > cam.nearClipPlane && vp.x >= 0 && vp.x <= 1 && vp.y >= 0 && vp.y <= 1;
  // A dark lamp (headlamps by day) shows nothing: no sight-line test for it.
  if (brightness <= 0) visible = false;
  if (visible && LensFlare::IsOccluded(cam, world, owner)) visible = false;
  // At speed 3 and 60 frames a second the step is 0.05, so a full fade takes 20 frames; a speed of
  // 0 or less switches at once.
  float step = fadeSpeed > 0 ? fadeSpeed * dt : 1.0f;
  fade = std::clamp(fade + (visible ? step : -step), 0.0f, 1.0f);
  // The fade has already moved by now, so it also runs down for a dark lamp, and a flare that has
  // just been hidden is still drawn until it reaches 0.
  if (fade <= 0 || brightness <= 0) return;
  Rect pr = cam.pixelRect();
  Vector2 at(pr.x + vp.x * pr.width, pr.y + vp.y * pr.height);
  Vector2 centre = pr.center();
  Sprite* glow = ArtGenerator::Get("glow");
  Sprite* ring = ArtGenerator::Get("ring");
  canvas.SetBlend(Canvas2D::Blend::Additive);
  for (size_t i = 0; i < flare.elements.size(); ++i) {
    const Flare::Element& e = flare.elements[i];
    Texture* tex = e.texture.get();
    if (!tex) tex = (i == 0 ? glow : ring) ? (i == 0 ? glow : ring)->texture.get() : nullptr;
    // Position 0 is the source, 1 the view centre and 2 the mirrored point: a source at x = 1500
    // with the centre at 960 puts 2 at 420.
    Vector2 p = at + (centre - at) * e.position;
    float size = e.size * pr.height * brightness;
    Color c = e.color * color;
    c.a *= fade;
    canvas.DrawQuad(Rect(p.x - size * 0.5f, p.y - size * 0.5f, size, size), c, tex);
  }
  canvas.SetBlend(Canvas2D::Blend::Alpha);
}
}  // namespace

bool LensFlare::IsOccluded(const Camera& cam, Vector3 world, const SceneObject* ignore) {
  const Vector3 from = cam.transform().position();
  const Vector3 d = world - from;
  const float length = d.magnitude();
  if (length <= kSourceMargin) return false;
  // The sight line stops 0.05 short of the point: at 10 units tMax is 0.995. The early return
  // keeps shorter distances from making it zero or negative.
  const float tMax = 1 - kSourceMargin / length;
  const Transform* ignoreRoot = ignore ? &ignore->transform() : nullptr;
  for (Renderer* r : Renderer::all()) {
    if (!r->isActiveAndEnabled() || !r->hasBounds()) continue;
    const SceneObject* o = r->gameObject();
    if (!cam.cullingMask.Contains(o->layer())) continue;
    if (ignoreRoot && (o == ignore || o->transform().IsChildOf(*ignoreRoot))) continue;
    if (!SegmentBox(from, d, r->bounds(), 0, tMax)) continue;
    if (Opaque(*r) && r->BlocksSegment(from, d, tMax)) return true;
  }
  return false;
}

// Takes the pointer out of the list even if the object was not disabled first; after a disable the
// call does nothing.
LensFlare::~LensFlare() { LensFlare::OnDisable(); }

void LensFlare::OnEnable() {
  if (listIndex_ >= 0) return;
  listIndex_ = static_cast<int>(List().size());
  List().push_back(this);
}

void LensFlare::OnDisable() {
  if (listIndex_ < 0) return;
  auto& l = List();
  // Fills the gap with the last entry: removing A from A, B, C leaves C, B. The last entry may be
  // this one, so listIndex_ is cleared after the move.
  LensFlare* last = l.back();
  l[listIndex_] = last;
  last->listIndex_ = listIndex_;
  l.pop_back();
  listIndex_ = -1;
  fade_ = 0;
}

void LensFlare::DrawAll(Canvas2D& canvas, float dt) {
  Camera* cam = Camera::main();
  if (!cam || cam->targetTexture) return;
  for (LensFlare* f : List()) {
    if (!f->isActiveAndEnabled()) continue;
    const Flare* asset = f->flare ? f->flare.get() : Flare::Default();
    DrawFlare(canvas, *cam, f->transform().position(), f->gameObject(), *asset, f->color, f->brightness, f->fade_, f->fadeSpeed,
              dt);
  }
  auto& fades = LightFades();
  for (Light* l : Light::all()) {
    if (!l->flare || !l->isActiveAndEnabled()) continue;
    // A new entry starts at 0, so a light's first flare fades in. A disabled light is skipped
    // above and keeps its value.
    float& fade = fades[l->instanceId()];
    DrawFlare(canvas, *cam, l->transform().position(), l->gameObject(), *l->flare, l->color, std::min(1.0f, l->intensity), fade, 3,
              dt);
  }
}

}  // namespace dj
