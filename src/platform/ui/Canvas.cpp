// Canvases: the registry, root placement for each render mode, world-to-screen mapping.
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Reflect.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UILayout.h"

namespace dj {

// Tracks the enabled canvases and fits each screen-space root canvas to the pixels it covers.
// DriveRoot takes the area from pixelSize, settles the scale factor, sizes the rect to pixels
// divided by that factor, then scales the Transform so the rect fills the same area again. Nested
// canvases take their mode, camera and size from rootCanvas, so only the outermost enabled canvas
// is placed.
DJ_REGISTER(Canvas) {
  t.Field("renderMode", &Canvas::renderMode);
  t.Field("worldCamera", &Canvas::worldCamera);
  t.Field("planeDistance", &Canvas::planeDistance);
  t.Field("sortingOrder", &Canvas::sortingOrder);
  t.State("scaleFactor", &Canvas::scaleFactor);
}

namespace {
// Allocated once and never freed, so a canvas disabled during program exit still finds a live
// list.
std::vector<Canvas*>& Registry() {
  static auto* v = new std::vector<Canvas*>();
  return *v;
}
uint64_t gSerial = 0;
}  // namespace

const std::vector<Canvas*>& Canvas::allCanvases() { return Registry(); }

void Canvas::ForceUpdateCanvases() { UILayout::UpdateAll(); }

void Canvas::Awake() {
  if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
  // Enabling again takes a new serial and a place at the end of the registry, so both keep the
  // same order.
  serial_ = ++gSerial;
  Registry().push_back(this);
  DriveRoot();
}

void Canvas::OnDisable() { std::erase(Registry(), this); }

// The walk does not stop at the first match: each enabled canvas found higher up replaces the
// last, leaving the outermost.
Canvas* Canvas::rootCanvas() {
  Canvas* root = this;
  for (Transform* t = transform().parent(); t; t = t->parent())
    for (const auto& c : t->gameObject()->components())
      if (c->enabled() && c->GetType().IsA(Canvas::StaticType())) root = static_cast<Canvas*>(c.get());
  return root;
}

Camera* Canvas::eventCamera() {
  Canvas* root = rootCanvas();
  switch (root->renderMode) {
    case RenderMode::ScreenSpaceOverlay: return nullptr;
    case RenderMode::ScreenSpaceCamera: return root->worldCamera.get();
    case RenderMode::WorldSpace: return root->worldCamera ? root->worldCamera.get() : Camera::main();
  }
  return nullptr;
}

Vector2 Canvas::pixelSize() {
  Canvas* root = rootCanvas();
  if (root->renderMode == RenderMode::ScreenSpaceCamera)
    if (Camera* cam = root->worldCamera.get()) {
      Rect r = cam->pixelRect();
      return {r.width, r.height};
    }
  return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

Vector2 Canvas::WorldToScreen(Vector3 world) {
  Camera* cam = eventCamera();
  // Without a camera, world units already are screen pixels.
  if (!cam) return {world.x, world.y};
  Vector3 s = cam->WorldToScreenPoint(world);
  return {s.x, s.y};
}

namespace {
// Moves the canvas only when it is not already there: every move marks the whole UI below it
// for a new world pose, and the canvas is driven twice a frame.
void Place(Transform& t, Vector3 position, Quaternion rotation, Vector3 scale) {
  if (t.position() != position || t.rotation() != rotation) t.SetPositionAndRotation(position, rotation);
  if (t.localScale() != scale) t.SetLocalScale(scale);
}
}  // namespace

void Canvas::DriveRoot() {
  if (!isRootCanvas() || renderMode == RenderMode::WorldSpace) return;
  RectTransform* rt = GetComponent<RectTransform>();
  if (!rt) return;
  Vector2 px = pixelSize();
  if (CanvasScaler* scaler = GetComponent<CanvasScaler>(); scaler && scaler->enabled())
    scaleFactor = scaler->ComputeScaleFactor(px);
  // The floor keeps the division below finite when the factor is zero or negative.
  const float s = std::max(scaleFactor, 1e-4f);
  rt->anchorMin = rt->anchorMax = Vector2{0, 0};
  rt->pivot = {0.5f, 0.5f};
  rt->sizeDelta = px / s;
  RectTransform::FieldsChanged();
  Transform& t = transform();
  Camera* cam = renderMode == RenderMode::ScreenSpaceCamera ? worldCamera.get() : nullptr;
  if (cam) {
    // A plane facing the camera at planeDistance, scaled to fill its view.
    Transform& ct = cam->transform();
    // The view height at distance d: a 60 degree field of view at 100 units sees about 115.5
    // units. An orthographic view is equally high at any distance.
    float d = planeDistance;
    float worldHeight = cam->orthographic ? 2 * cam->orthographicSize
                                          : 2 * d * std::tan(cam->fieldOfView * 0.5f * kDeg2Rad);
    // World units per canvas unit. With a view 10 high, 1080 pixels and s = 2, the rect is 540
    // units high and k is about 0.0185, which gives 10 again.
    float k = px.y > 0 ? worldHeight * s / px.y : 1;
    Place(t, ct.position() + ct.forward() * d, ct.rotation(), {k, k, k});
  } else {
    // Overlay: world units are screen pixels.
    Place(t, {px.x * 0.5f, px.y * 0.5f, 0}, Quaternion::identity(), {s, s, s});
  }
  rt->DriveLocal(t.localPosition());
}

}  // namespace dj
