// RenderTexture: a texture a camera renders into (colour plus depth), sampled by
// materials and UI images like any texture. Its pixels live on the GPU; ReadPixels
// copies them back for checks and screenshots (transparent black on the null backend).
// Resource files size it with the fields "width", "height" (pixels, 1..4096) and "depth"
// (depth-buffer bits: 0, 16, 24 or 32), e.g.
//   {"type": "RenderTexture", "fields": {"width": 320, "height": 180, "depth": 16}}
#pragma once

#include "platform/render/Texture.h"

namespace dj {

template <class T> class TypeBuilder;

class RenderTexture : public Texture {
  DJ_TYPE(RenderTexture, Texture)
 public:
  static constexpr int kMaxSize = 4096;  ///< pixels per side

  RenderTexture() : RenderTexture(256, 256) {}
  /// `depthBits` 0 gives a colour-only target; 16 or 24 add a depth buffer.
  RenderTexture(int width, int height, int depthBits = 24);

  int depthBits() const { return depthBits_; }
  bool isRenderTarget() const override { return true; }
  /// Changes the size (the GPU target is rebuilt before the next draw).
  void SetSize(int width, int height);
  /// Depth-buffer bits (0 none); takes effect when the GPU target is first made.
  void SetDepthBits(int bits) { depthBits_ = bits; }

  /// Copies the GPU pixels into pixels() and returns them (row 0 at the bottom).
  const std::vector<Color32>& ReadPixels();
  /// Frames rendered into this texture so far.
  int renderCount() const { return renderCount_; }

  /// A size field of a file: reading it resizes the texture at once (the value lives in
  /// the texture; this only routes the read). Bad values log one error and keep the size.
  struct FileField {
    enum class Kind { Width, Height, Depth };
    RenderTexture* owner;
    Kind kind;
  };
  /// Declares the file fields (called by the type registration).
  static void RegisterFields(TypeBuilder<RenderTexture>& t);

 private:
  friend class RenderModule;
  int depthBits_ = 24;
  int renderCount_ = 0;
  FileField widthField_{this, FileField::Kind::Width};
  FileField heightField_{this, FileField::Kind::Height};
  FileField depthField_{this, FileField::Kind::Depth};
};

}  // namespace dj
