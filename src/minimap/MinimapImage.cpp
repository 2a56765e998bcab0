/*
 * Routes one camera's picture into a RawImage through a render texture held in Resources under a
 * fixed path. Connect settles on a camera, gets the texture from SharedTexture, sets it as camera
 * target and image source, then passes the camera on to icon placers that lack one. Start runs
 * Connect, and other code may call it again, since the camera it found is kept in minimapCamera.
 */
#include "minimap/MinimapImage.h"

#include <algorithm>
#include <memory>

#include "minimap/MinimapFollow.h"
#include "minimap/MinimapSystem.h"
#include "minimap/MinimapUIController.h"
#include "platform/core/Asset.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/ui/RawImage.h"

namespace dj {

DJ_REGISTER(MinimapImage) {
  t.Field("minimapCamera", &MinimapImage::minimapCamera);
  t.Field("textureSize", &MinimapImage::textureSize);
}

namespace {
constexpr const char* kTexturePath = "Minimap/Render Texture";
}

RenderTexture* MinimapImage::SharedTexture(int size) {
  // The size counts only for the call that creates the texture; later callers get the existing
  // one, whatever size they ask for.
  size = std::clamp(size, 16, RenderTexture::kMaxSize);
  if (auto* rt = Resources::Load<RenderTexture>(kTexturePath)) return rt;
  return static_cast<RenderTexture*>(Resources::Add(kTexturePath, std::make_unique<RenderTexture>(size, size, 16)));
}

bool MinimapImage::Connect() {
  Camera* camera = minimapCamera.get();
  // Each fallback runs only while no camera is found, so an object that exists but yields no
  // camera still lets the next one be tried.
  if (!camera)
    if (auto* f = FindObjectOfType<MinimapFollow>()) camera = f->GetComponent<Camera>();
  if (!camera)
    if (auto* c = FindObjectOfType<MinimapController>()) camera = c->GetComponent<Camera>();
  if (!camera)
    if (auto* s = FindObjectOfType<MinimapSystem>()) camera = s->minimapCamera.get();
  auto* image = GetComponent<RawImage>();
  // Nothing has been changed up to here, so a failed call leaves camera, image and placers as they
  // were.
  if (!camera || !image) return false;
  minimapCamera = camera;
  RenderTexture* texture = SharedTexture(textureSize);
  camera->targetTexture = texture;
  image->texture = texture;
  // Icon placers of the same interface that were left without a camera use this one.
  for (auto* ui : transform().root()->gameObject()->GetComponentsInChildren<MinimapUIController>(true))
    if (!ui->minimapCamera) ui->minimapCamera = camera;
  for (auto* f : transform().root()->gameObject()->GetComponentsInChildren<MinimapFinishIndicator>(true))
    if (!f->minimapCamera) f->minimapCamera = camera;
  return true;
}

}  // namespace dj
