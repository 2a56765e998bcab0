// Camera: projection and view maths, the camera list and main-camera lookup.
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Reflect.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/core/ReflectMath.h"
#include "platform/render/RenderTexture.h"

namespace dj {

// Registers the camera's fields, keeps the list of enabled cameras and converts points between
// world, viewport and screen. Conversions chain two matrices, world to view and view to clip, each
// computed from the pose or fields on every call unless an override is set. Screen coordinates
// come from pixelRect, which also sets the aspect ratio, so a change of target or viewport alters
// the computed projection too. Each camera stores its own index in the shared list, which OnEnable
// and OnDisable must keep in step.
DJ_REGISTER(Camera) {
  t.Field("fieldOfView", &Camera::fieldOfView);
  t.Field("orthographic", &Camera::orthographic);
  t.Field("orthographicSize", &Camera::orthographicSize);
  t.Field("nearClipPlane", &Camera::nearClipPlane);
  t.Field("farClipPlane", &Camera::farClipPlane);
  t.Field("depth", &Camera::depth);
  t.Field("clearFlags", &Camera::clearFlags);
  t.Field("backgroundColor", &Camera::backgroundColor);
  t.Field("rect", &Camera::rect);
  t.Field("targetTexture", &Camera::targetTexture);
  t.Field("invertCulling", &Camera::invertCulling);
  t.Field("allowPostProcessing", &Camera::allowPostProcessing);
  t.Field("renderInterval", &Camera::renderInterval);
}

StaticEvent<Camera&> Camera::onPreCull;
StaticEvent<Camera&> Camera::onBeginRender;
StaticEvent<Camera&> Camera::onPostRender;

namespace {
std::vector<Camera*>& List() {
  // A local static is created on first use, so the list exists however early a camera is enabled.
  static std::vector<Camera*> list;
  return list;
}
Camera* gCurrent = nullptr;
bool gInvertCulling = false;
}  // namespace

Camera::~Camera() {
  // Takes the camera out of the list so no dangling pointer stays there. It does nothing if the
  // camera was already disabled, as the index is then -1.
  Camera::OnDisable();
  if (gCurrent == this) gCurrent = nullptr;
}

void Camera::OnEnable() {
  // A second enable without a disable between them must not add the camera twice.
  if (listIndex_ >= 0) return;
  listIndex_ = static_cast<int>(List().size());
  List().push_back(this);
}

void Camera::OnDisable() {
  if (listIndex_ < 0) return;
  // Order-preserving: main() and depth ties follow enable order.
  auto& l = List();
  l.erase(l.begin() + listIndex_);
  // Cameras after the removed one have moved down a place. With A, B, C, disabling B changes C's
  // index from 2 to 1; a stale index would make a later disable erase the wrong camera.
  for (size_t i = listIndex_; i < l.size(); ++i) l[i]->listIndex_ = static_cast<int>(i);
  listIndex_ = -1;
}

// This is the live list, so enabling or disabling a camera while iterating over it can invalidate
// the iterators.
const std::vector<Camera*>& Camera::allCameras() { return List(); }

Camera* Camera::main() {
  for (Camera* c : List())
    if (c->isActiveAndEnabled() && c->CompareTag("MainCamera")) return c;
  return nullptr;
}

Camera* Camera::current() { return gCurrent; }
void Camera::SetCurrent(Camera* c) { gCurrent = c; }
void Camera::SetInvertCullingGlobal(bool invert) { gInvertCulling = invert; }
bool Camera::invertCullingGlobal() { return gInvertCulling; }

Matrix4x4 Camera::worldToCameraMatrix() const {
  if (customWorldToCamera_) return customWorldToCameraMatrix_;
  const Transform& t = transform();
  return Matrix4x4::TRS(t.position(), t.rotation(), Vector3::one()).inverse();
}

void Camera::SetWorldToCameraMatrix(const Matrix4x4& m) {
  // From here on, moving the object no longer changes the view, until ResetWorldToCameraMatrix is
  // called.
  customWorldToCameraMatrix_ = m;
  customWorldToCamera_ = true;
}
void Camera::ResetWorldToCameraMatrix() { customWorldToCamera_ = false; }

Matrix4x4 Camera::NonOverriddenProjection() const {
  float a = aspect();
  // The limits keep near above zero and far beyond near, so the depth range never collapses for
  // ordinary field values. They apply to orthographic cameras too.
  float n = std::max(nearClipPlane, 1e-4f);
  float f = std::max(farClipPlane, n + 1e-3f);
  if (orthographic) {
    float h = orthographicSize;
    // With size 5 and aspect 2 this spans -10..10 across and -5..5 up.
    return Matrix4x4::Ortho(-h * a, h * a, -h, h, n, f);
  }
  return Matrix4x4::Perspective(std::clamp(fieldOfView, 1e-3f, 179.0f), a, n, f);
}

Matrix4x4 Camera::projectionMatrix() const {
  return customProjection_ ? customProjectionMatrix_ : NonOverriddenProjection();
}
void Camera::SetProjectionMatrix(const Matrix4x4& m) {
  customProjectionMatrix_ = m;
  customProjection_ = true;
}
void Camera::ResetProjectionMatrix() { customProjection_ = false; }

Rect Camera::pixelRect() const {
  float tw, th;
  if (RenderTexture* rt = targetTexture.get()) {
    tw = static_cast<float>(rt->width());
    th = static_cast<float>(rt->height());
  } else {
    tw = static_cast<float>(Screen::width());
    th = static_cast<float>(Screen::height());
  }
  // Clamps the corners rather than the size, so a viewport hanging over the edge is cut, not
  // shifted: x = -0.25 with width 0.5 covers 0..0.25, or 200 pixels of 800. One wholly outside
  // ends up empty.
  float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
  float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f), y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
  return Rect::MinMaxRect(x0 * tw, y0 * th, x1 * tw, y1 * th);
}

int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

float Camera::aspect() const {
  Rect r = pixelRect();
  // An empty rectangle gives 1, which keeps zero or infinite ratios out of the projection.
  return r.height > 0 && r.width > 0 ? r.width / r.height : 1.0f;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  Vector3 v = worldToCameraMatrix().MultiplyPoint3x4(world);
  Vector4 clip = projectionMatrix() * Vector4(v, 1);
  float w = clip.w;
  // Keeps the divisor away from zero while preserving its sign, for points level with the camera.
  if (std::fabs(w) < 1e-7f) w = w < 0 ? -1e-7f : 1e-7f;
  // z is the view-space depth, not the clip depth, so ViewportToWorldPoint can take the result
  // back.
  return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, v.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 vp) const {
  Rect r = pixelRect();
  return {r.x + vp.x * r.width, r.y + vp.y * r.height, vp.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
  Rect r = pixelRect();
  return {r.width > 0 ? (s.x - r.x) / r.width : 0, r.height > 0 ? (s.y - r.y) / r.height : 0, s.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Camera::Ray Camera::ViewportPointToRay(Vector3 vp) const {
  // Unproject the point on the near and far planes, in view space, then to world.
  Matrix4x4 invProj = projectionMatrix().inverse();
  // Maps 0..1 to the clip range -1..1, so the middle, 0.5, becomes 0.
  float nx = vp.x * 2 - 1, ny = vp.y * 2 - 1;
  Vector4 a = invProj * Vector4(nx, ny, -1, 1);
  Vector4 b = invProj * Vector4(nx, ny, 1, 1);
  Vector3 pa = Vector3(a.x, a.y, a.z) / (std::fabs(a.w) > 1e-12f ? a.w : 1e-12f);
  Vector3 pb = Vector3(b.x, b.y, b.z) / (std::fabs(b.w) > 1e-12f ? b.w : 1e-12f);
  Matrix4x4 toWorld = worldToCameraMatrix().inverse();
  Vector3 wa = toWorld.MultiplyPoint3x4(pa), wb = toWorld.MultiplyPoint3x4(pb);
  // The ray starts on the near plane, not at the camera's position. Using two unprojected points
  // makes the same code serve perspective, orthographic and overridden projections.
  return Ray{wa, (wb - wa).normalized()};
}

Camera::Ray Camera::ScreenPointToRay(Vector3 screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

Vector3 Camera::ViewportToWorldPoint(Vector3 vp) const {
  Matrix4x4 invProj = projectionMatrix().inverse();
  float nx = vp.x * 2 - 1, ny = vp.y * 2 - 1;
  Vector4 a = invProj * Vector4(nx, ny, -1, 1);
  Vector4 b = invProj * Vector4(nx, ny, 1, 1);
  Vector3 pa = Vector3(a.x, a.y, a.z) / (std::fabs(a.w) > 1e-12f ? a.w : 1e-12f);
  Vector3 pb = Vector3(b.x, b.y, b.z) / (std::fabs(b.w) > 1e-12f ? b.w : 1e-12f);
  // The point of the near-far line at view depth vp.z.
  float dz = pb.z - pa.z;
  // Not clamped, so depths before the near plane or past the far plane extrapolate along the same
  // line. With planes at 0.3 and 1000, depth 10 gives t = 9.7 / 999.7, about 0.0097.
  float t = std::fabs(dz) > 1e-12f ? (vp.z - pa.z) / dz : 0;
  Vector3 pv = pa + (pb - pa) * t;
  return worldToCameraMatrix().inverse().MultiplyPoint3x4(pv);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

}  // namespace dj
