// ZVK_Mirror: flipped projection, late depth, culling swap and the control switch.
#include "cameras/ZVK_Mirror.h"

#include <algorithm>
#include <memory>

#include "platform/core/Asset.h"
#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"
#include "platform/core/math/Matrix4x4.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/ui/RawImage.h"
#include "vehicle/controller/ZVK_CarControllerV4.h"

namespace dj {

// Turns a vehicle camera into a left-right flipped rear view and optionally routes it into a UI
// image. Awake prepares the projection and texture, and everything later works through cam_, which
// stays empty when the object has no camera. Update ties drawing to vehicle control, while the two
// render callbacks bracket this camera's own pass with inverted culling.
DJ_REGISTER(ZVK_Mirror) {
  t.Field("image", &ZVK_Mirror::image);
  t.Field("textureWidth", &ZVK_Mirror::textureWidth);
  t.Field("textureHeight", &ZVK_Mirror::textureHeight);
}

Camera* ZVK_Mirror::cam() const { return cam_.get(); }
RenderTexture* ZVK_Mirror::texture() const { return texture_.get(); }

void ZVK_Mirror::Awake() {
  Camera* camera = GetComponent<Camera>();
  if (!camera) {
    SetEnabled(false);
    return;
  }
  // The resets come first so that the flip multiplies an unflipped projection; flipping twice
  // would cancel out. Scale -1 on x turns a view-space x of 2 into -2.
  cam_ = camera;
  camera->ResetWorldToCameraMatrix();
  camera->ResetProjectionMatrix();
  camera->SetProjectionMatrix(camera->projectionMatrix() * Matrix4x4::Scale({-1, 1, 1}));
  if (RawImage* shown = image.get()) {
    // One texture per mirror name, kept by the registry and reused by the next scene's
    // mirror of that name (so loads do not pile up textures).
    const std::string path = "Cameras/Mirror/" + gameObject()->name();
    const int w = std::clamp(textureWidth, 16, RenderTexture::kMaxSize);
    const int h = std::clamp(textureHeight, 16, RenderTexture::kMaxSize);
    auto* rt = Resources::Load<RenderTexture>(path);
    // Ownership of a new texture passes to the registry. A found one is resized only if its
    // clamped size differs: a width of 8 becomes 16, 512 stays.
    if (!rt) rt = static_cast<RenderTexture*>(Resources::Add(path, std::make_unique<RenderTexture>(w, h, 16)));
    else if (rt->width() != w || rt->height() != h) rt->SetSize(w, h);
    texture_ = rt;
    camera->targetTexture = rt;
    shown->texture = rt;
  }
}

void ZVK_Mirror::OnEnable() {
  if (cam_) StartSequence(RaiseDepth());
}

Sequence ZVK_Mirror::RaiseDepth() {
  // The camera is looked up again after the wait, since it may be gone by the end of the frame.
  co_await WaitForEndOfFrame{};
  if (Camera* camera = cam_.get()) camera->depth = 1;
}

void ZVK_Mirror::Update() {
  Camera* camera = cam_.get();
  if (!camera) return;
  ZVK_CarControllerV4* vehicle = CarController();
  const bool on = vehicle && vehicle->canControl;
  if (camera->enabled() != on) camera->SetEnabled(on);
}

void ZVK_Mirror::OnPreRender(Camera& camera) {
  // Flipping x reverses triangle winding. The flag is global, so it is set for this camera alone
  // and must be cleared in OnPostRender, or later cameras would draw back faces.
  if (&camera == cam_.get()) Camera::SetInvertCullingGlobal(true);
}

void ZVK_Mirror::OnPostRender(Camera& camera) {
  if (&camera == cam_.get()) Camera::SetInvertCullingGlobal(false);
}

}  // namespace dj
