// RenderTexture: a camera target; pixels read back through the render module.
#include "platform/render/RenderTexture.h"

#include "platform/core/Reflect.h"
#include "platform/render/RenderModule.h"

namespace dj {

DJ_REGISTER(RenderTexture) {}

RenderTexture::RenderTexture(int width, int height, int depthBits) : depthBits_(depthBits) {
  Resize(width, height);
}

void RenderTexture::SetSize(int width, int height) {
  if (width == width_ && height == height_) return;
  Resize(width, height);
}

const std::vector<Color32>& RenderTexture::ReadPixels() {
  if (RenderModule* m = RenderModule::Current()) m->ReadRenderTexture(*this);
  return pixels_;
}

}  // namespace dj
