// RenderTexture: a texture a camera renders into (colour plus depth), sampled by
// materials and UI images like any texture. Its pixels live on the GPU; ReadPixels
// copies them back for checks and screenshots (transparent black on the null backend).
#pragma once

#include "platform/render/Texture.h"

namespace dj {

class RenderTexture : public Texture {
  DJ_TYPE(RenderTexture, Texture)
 public:
  RenderTexture() : RenderTexture(256, 256) {}
  /// `depthBits` 0 gives a colour-only target; 16 or 24 add a depth buffer.
  RenderTexture(int width, int height, int depthBits = 24);

  int depthBits() const { return depthBits_; }
  bool isRenderTarget() const override { return true; }
  /// Changes the size (the GPU target is rebuilt before the next draw).
  void SetSize(int width, int height);

  /// Copies the GPU pixels into pixels() and returns them (row 0 at the bottom).
  const std::vector<Color32>& ReadPixels();
  /// Frames rendered into this texture so far.
  int renderCount() const { return renderCount_; }

 private:
  friend class RenderModule;
  int depthBits_ = 24;
  int renderCount_ = 0;
};

}  // namespace dj
