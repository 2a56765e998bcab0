// Texture: CPU pixels, PNG loading/saving through stb and the resource loader.
#include "platform/render/Texture.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/render/BuiltinAsset.h"

namespace dj {

// Keeps a four-channel image in main memory with row 0 at the bottom, filled by code or decoded by
// stb. SetPixel32(), SetPixels32() and Fill() change only the pixels; ApplyRows() then records the
// changed rows and raises the version, so it belongs after the writes. LoadFile() reads the bytes
// and leaves decoding to LoadMemory(), and InstallResourceLoader() makes LoadFile() reachable
// through Resources.
DJ_REGISTER(Texture) {
  t.Field("filterMode", &Texture::filterMode);
  t.Field("wrapMode", &Texture::wrapMode);
}

Texture::Texture(int width, int height) { Resize(width, height); }

// Discards the old content: the result is transparent black, at least 1x1 even for zero or
// negative sizes.
void Texture::Resize(int width, int height) {
  width_ = std::max(1, width);
  height_ = std::max(1, height);
  pixels_.assign(static_cast<size_t>(width_) * height_, Color32(0, 0, 0, 0));
  ++version_;
}

Color32 Texture::GetPixel32(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color32(0, 0, 0, 0);
  return pixels_[static_cast<size_t>(y) * width_ + x];
}

void Texture::SetPixel32(int x, int y, Color32 c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<size_t>(y) * width_ + x] = c;
}

Color Texture::GetPixelBilinear(float u, float v) const {
  if (width_ == 0 || height_ == 0) return Color::clear();
  // Subtracting half a texel puts samples at texel centres. With width 4, u = 0.5 gives fx = 1.5,
  // an equal mix of texels 1 and 2.
  float fx = std::clamp(u, 0.0f, 1.0f) * width_ - 0.5f;
  float fy = std::clamp(v, 0.0f, 1.0f) * height_ - 0.5f;
  int x0 = std::clamp(static_cast<int>(std::floor(fx)), 0, width_ - 1);
  int y0 = std::clamp(static_cast<int>(std::floor(fy)), 0, height_ - 1);
  int x1 = std::min(x0 + 1, width_ - 1), y1 = std::min(y0 + 1, height_ - 1);
  // At u = 0, fx is -0.5 and x0 is 0; the clamp turns the weight into 0, so the edge texel is used
  // alone.
  float tx = std::clamp(fx - x0, 0.0f, 1.0f), ty = std::clamp(fy - y0, 0.0f, 1.0f);
  Color a = Color::Lerp(GetPixel(x0, y0), GetPixel(x1, y0), tx);
  Color b = Color::Lerp(GetPixel(x0, y1), GetPixel(x1, y1), tx);
  return Color::Lerp(a, b, ty);
}

bool Texture::SetPixels32(const std::vector<Color32>& pixels) {
  // The size must match exactly; on a mismatch the old pixels stay untouched.
  if (pixels.size() != pixels_.size()) {
    Log::Error("Render", "Texture '" + name() + "': SetPixels32 got " + std::to_string(pixels.size()) +
                             " pixels for a " + std::to_string(width_) + "x" + std::to_string(height_) + " texture");
    return false;
  }
  pixels_ = pixels;
  return true;
}

// Row y1 is exclusive. A range that is empty after clamping leaves the version unchanged.
void Texture::ApplyRows(int y0, int y1) {
  y0 = std::clamp(y0, 0, height_);
  y1 = std::clamp(y1, 0, height_);
  if (y1 <= y0) return;
  // An end not above the start means no rows are pending. Otherwise the span grows to cover both:
  // 0 to 4 and then 10 to 12 become 0 to 12, including the rows between.
  if (dirtyY1_ <= dirtyY0_) {
    dirtyY0_ = y0;
    dirtyY1_ = y1;
  } else {
    dirtyY0_ = std::min(dirtyY0_, y0);
    dirtyY1_ = std::max(dirtyY1_, y1);
  }
  ++version_;
}

void Texture::Fill(Color32 c) { std::fill(pixels_.begin(), pixels_.end(), c); }

Result<std::unique_ptr<Texture>> Texture::LoadMemory(const uint8_t* data, size_t size, std::string name) {
  int w = 0, h = 0, n = 0;
  // stb takes the length as an int, so larger sizes must be refused before the cast.
  if (!data || size == 0 || size > static_cast<size_t>(INT32_MAX)) return Error{"empty or oversized image data"};
  stbi_set_flip_vertically_on_load_thread(1);  // row 0 at the bottom, like texture v
  // The final 4 makes stb return four channels whatever the file holds, which the copy of w * h *
  // 4 bytes relies on.
  uint8_t* px = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &n, 4);
  if (!px) return Error{std::string("cannot decode image: ") + stbi_failure_reason()};
  auto tex = std::make_unique<Texture>(w, h);
  std::memcpy(tex->pixels_.data(), px, static_cast<size_t>(w) * h * 4);
  stbi_image_free(px);
  tex->SetName(std::move(name));
  return tex;
}

Result<std::unique_ptr<Texture>> Texture::LoadFile(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return Error{"cannot open '" + path + "'"};
  std::vector<uint8_t> bytes;
  uint8_t buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
  std::fclose(f);
  // The asset is named after the file without folder or extension: "art/coin.png" becomes "coin".
  // An empty file fails inside LoadMemory().
  auto r = LoadMemory(bytes.data(), bytes.size(), std::filesystem::path(path).stem().string());
  if (!r) return Error{"'" + path + "': " + r.error()};
  return r;
}

bool Texture::SavePng(const std::string& path) const {
  if (width_ <= 0 || height_ <= 0) {
    Log::Error("Render", "Cannot save empty texture to '" + path + "'");
    return false;
  }
  // PNG rows run top to bottom; ours bottom to top.
  stbi_flip_vertically_on_write(0);
  // Starts at the top row and steps back with a negative stride. A 2x3 texture starts at byte 16
  // and moves by -8.
  const uint8_t* last = reinterpret_cast<const uint8_t*>(pixels_.data()) + static_cast<size_t>(height_ - 1) * width_ * 4;
  int ok = stbi_write_png(path.c_str(), width_, height_, 4, last, -width_ * 4);
  if (!ok) {
    Log::Error("Render", "Failed to write PNG '" + path + "'");
    return false;
  }
  return true;
}

void Texture::InstallResourceLoader() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  Resources::AddLoader([](std::string_view path) -> std::unique_ptr<Asset> {
    std::string file = Resources::root() + "/" + std::string(path) + ".png";
    std::error_code ec;
    // A missing file returns null without a log entry; one that exists but cannot be loaded is
    // logged. The error code overload reports failures without throwing.
    if (!std::filesystem::exists(file, ec)) return nullptr;
    auto r = LoadFile(file);
    if (!r) {
      Log::Error("Render", "Failed to load texture " + r.error());
      return nullptr;
    }
    // The explicit move converts the owned Texture pointer to an Asset pointer.
    return std::move(r.value());
  });
}

Texture* Texture::white() {
  return BuiltinAsset<Texture>("builtin/white", [] {
    auto t = std::make_unique<Texture>(1, 1);
    // One opaque white texel leaves a colour multiplied by it unchanged.
    t->Fill(Color32(255, 255, 255, 255));
    t->SetName("white");
    return t;
  });
}

}  // namespace dj
