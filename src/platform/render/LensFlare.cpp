// LensFlare: visibility fading and drawing of flare elements.
#include "platform/render/LensFlare.h"

#include <algorithm>
#include <unordered_map>

#include "platform/core/Reflect.h"
#include "platform/core/Transform.h"
#include "platform/render/ArtGenerator.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas2D.h"
#include "platform/render/Flare.h"
#include "platform/render/Light.h"
#include "platform/render/RenderTexture.h"
#include "platform/core/ReflectMath.h"
#include "platform/render/Sprite.h"

namespace dj {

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

void DrawFlare(Canvas2D& canvas, const Camera& cam, Vector3 world, const Flare& flare, Color color, float brightness,
               float& fade, float fadeSpeed, float dt) {
  Vector3 vp = cam.WorldToViewportPoint(world);
  bool visible = vp.z > cam.nearClipPlane && vp.x >= 0 && vp.x <= 1 && vp.y >= 0 && vp.y <= 1;
  float step = fadeSpeed > 0 ? fadeSpeed * dt : 1.0f;
  fade = std::clamp(fade + (visible ? step : -step), 0.0f, 1.0f);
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
    Vector2 p = at + (centre - at) * e.position;
    float size = e.size * pr.height * brightness;
    Color c = e.color * color;
    c.a *= fade;
    canvas.DrawQuad(Rect(p.x - size * 0.5f, p.y - size * 0.5f, size, size), c, tex);
  }
  canvas.SetBlend(Canvas2D::Blend::Alpha);
}
}  // namespace

LensFlare::~LensFlare() { LensFlare::OnDisable(); }

void LensFlare::OnEnable() {
  if (listIndex_ >= 0) return;
  listIndex_ = static_cast<int>(List().size());
  List().push_back(this);
}

void LensFlare::OnDisable() {
  if (listIndex_ < 0) return;
  auto& l = List();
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
    DrawFlare(canvas, *cam, f->transform().position(), *asset, f->color, f->brightness, f->fade_, f->fadeSpeed, dt);
  }
  auto& fades = LightFades();
  for (Light* l : Light::all()) {
    if (!l->flare || !l->isActiveAndEnabled()) continue;
    float& fade = fades[l->instanceId()];
    DrawFlare(canvas, *cam, l->transform().position(), *l->flare, l->color, std::min(1.0f, l->intensity), fade, 3, dt);
  }
}

}  // namespace dj
