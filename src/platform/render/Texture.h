// Texture: an RGBA8 image asset with filter and wrap modes. Pixels live on the CPU and
// are uploaded by the backend when their version changes (after Apply). PNG files load
// through stb_image; generated textures are built in code with SetPixels.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/EnumNames.h"
#include "platform/core/Result.h"
#include "platform/core/math/Color.h"

// Pixels are dj::Color32 (straight alpha, row 0 at the bottom).

namespace dj {

class Texture : public Asset {
  DJ_TYPE(Texture, Asset)
 public:
  enum class FilterMode { Point, Bilinear, Trilinear };
  enum class WrapMode { Repeat, Clamp };

  Texture() = default;
  /// A width × height texture filled with transparent black. Sizes below 1 become 1.
  Texture(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  FilterMode filterMode = FilterMode::Bilinear;
  WrapMode wrapMode = WrapMode::Clamp;

  /// Resizes and clears to transparent black.
  void Resize(int width, int height);
  /// Row 0 is the bottom row (texture coordinates v = 0). Out-of-range reads give
  /// transparent black; out-of-range writes are ignored.
  Color32 GetPixel32(int x, int y) const;
  void SetPixel32(int x, int y, Color32 c);
  Color GetPixel(int x, int y) const { return GetPixel32(x, y).ToColor(); }
  void SetPixel(int x, int y, Color c) { SetPixel32(x, y, Color32::FromColor(c)); }
  /// Bilinear sample at texture coordinates (clamped), for CPU-side checks.
  Color GetPixelBilinear(float u, float v) const;
  /// Replaces every pixel; a size mismatch logs one error and changes nothing.
  bool SetPixels32(const std::vector<Color32>& pixels);
  void Fill(Color32 c);
  /// Marks the pixels changed so the backend uploads them before the next draw.
  void Apply() { ++version_; dirtyY0_ = 0; dirtyY1_ = height_; }
  /// Like Apply, but only rows y0..y1-1 changed (the backend may upload just those).
  void ApplyRows(int y0, int y1);
  /// Rows changed since the backend's last upload (y1 <= y0: none recorded).
  int dirtyRowBegin() const { return dirtyY0_; }
  int dirtyRowEnd() const { return dirtyY1_; }
  void ClearDirtyRows() { dirtyY0_ = dirtyY1_ = 0; }

  const std::vector<Color32>& pixels() const { return pixels_; }
  std::vector<Color32>& pixels() { return pixels_; }
  /// Bumped by Apply and Resize.
  uint32_t version() const { return version_; }
  /// True for render textures (their pixels live on the GPU).
  virtual bool isRenderTarget() const { return false; }

  /// Decodes a PNG (or any format stb_image reads) into a new texture.
  [[nodiscard]] static Result<std::unique_ptr<Texture>> LoadFile(const std::string& path);
  [[nodiscard]] static Result<std::unique_ptr<Texture>> LoadMemory(const uint8_t* data, size_t size, std::string name);
  /// Writes the texture as PNG (top row first in the file). Returns false and logs on failure.
  bool SavePng(const std::string& path) const;
  /// Lets Resources::Load<Texture>("ui/star") find "<resources root>/ui/star.png".
  static void InstallResourceLoader();

  /// Shared 1×1 white texture (the default for untextured materials).
  static Texture* white();

 protected:
  int width_ = 0, height_ = 0;
  std::vector<Color32> pixels_;
  uint32_t version_ = 1;
  int dirtyY0_ = 0, dirtyY1_ = 0;
};

DJ_ENUM(Texture::FilterMode, "Point", "Bilinear", "Trilinear");
DJ_ENUM(Texture::WrapMode, "Repeat", "Clamp");

}  // namespace dj
