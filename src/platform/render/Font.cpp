// Font: FreeType faces, the fallback chain and the glyph atlas (shelf packing; the
// atlas is cleared and refilled when it runs out of room).
#include "platform/render/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/render/BuiltinAsset.h"

namespace dj {

// Turns characters into glyph metrics and texture coordinates in one shared atlas. GetGlyph looks
// in the cache, then walks the faces in order, converts the first usable bitmap to RGBA and packs
// it into the current shelf. Faces share the FreeType library held by Impl and remember their
// selected size, because metrics and glyph loading both depend on it. When the atlas fills up,
// cache and texture are cleared together and the generation counter rises, so coordinates obtained
// earlier no longer hold.
DJ_REGISTER(Font) {}

namespace {
constexpr int kAtlasSize = 1024;
// The gap between glyphs keeps bilinear filtering from picking up a neighbour's texels.
constexpr int kPad = 1;

const char* const kDejaVu[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/TTF/DejaVuSans.ttf"};
const char* const kSymbola[] = {"/usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf",
                                "/usr/share/fonts/truetype/ancient-scripts/Symbola.ttf", "/usr/share/fonts/TTF/Symbola.ttf"};
const char* const kEmoji[] = {"/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf", "/usr/share/fonts/noto/NotoColorEmoji.ttf"};

template <size_t N>
std::string FirstExisting(const char* const (&paths)[N]) {
  // With an error code, a path that cannot be checked counts as absent instead of throwing.
  std::error_code ec;
  for (const char* p : paths)
    if (std::filesystem::exists(p, ec)) return p;
  return {};
}
}  // namespace

struct Font::Impl {
  struct Face {
    FT_Face face = nullptr;
    std::string path;
    bool color = false;  // a bitmap colour face (fixed strikes)
    // The pixel size last set, or -1 before any. Colour faces store 0 once their first strike is
    // selected.
    int currentSize = -1;
  };
  FT_Library lib = nullptr;
  // The order is the fallback order: the first face that can supply a character wins.
  std::vector<Face> faces;
  std::unordered_map<uint64_t, Glyph> glyphs;
  int penX = kPad, penY = kPad, rowH = 0;

  ~Impl() {
    // Faces go before the library, since FT_Done_FreeType destroys any faces still open and
    // closing them afterwards would free them twice.
    for (Face& f : faces) FT_Done_Face(f.face);
    if (lib) FT_Done_FreeType(lib);
  }

  bool AddFace(const std::string& path) {
    if (path.empty() || !lib) return false;
    FT_Face face = nullptr;
    if (FT_New_Face(lib, path.c_str(), 0, &face) != 0) {
      Log::Warning("Render", "Cannot load font '" + path + "'");
      return false;
    }
    Face f;
    f.face = face;
    f.path = path;
    f.color = FT_HAS_COLOR(face) && face->num_fixed_sizes > 0 && !FT_IS_SCALABLE(face);
    faces.push_back(f);
    return true;
  }

  /// Sets the pixel size; returns the scale to apply to bitmaps (fixed-size faces).
  float SetSize(Face& f, int px) {
    if (f.color) {
      if (f.currentSize != 0) {
        FT_Select_Size(f.face, 0);
        f.currentSize = 0;
      }
      // y_ppem is in 1/64 pixel: 6976 gives a strike of 109, and a request for 32 pixels then
      // scales its bitmaps by about 0.29.
      int strike = f.face->available_sizes[0].y_ppem >> 6;
      return strike > 0 ? static_cast<float>(px) / strike : 1.0f;
    }
    if (f.currentSize != px) {
      // A width of 0 tells FreeType to use the height for both.
      FT_Set_Pixel_Sizes(f.face, 0, static_cast<FT_UInt>(px));
      f.currentSize = px;
    }
    return 1.0f;
  }
};

Font::Font() : impl_(std::make_unique<Impl>()), atlas_(std::make_unique<Texture>(kAtlasSize, kAtlasSize)) {
  if (FT_Init_FreeType(&impl_->lib) != 0) {
    Log::Error("Render", "FreeType failed to start; text will draw as boxes");
    // A null library makes AddFace refuse every file, so glyphs fall through to the hollow box.
    impl_->lib = nullptr;
  }
  atlas_->SetName("FontAtlas");
  atlas_->filterMode = Texture::FilterMode::Bilinear;
}

Font::~Font() = default;

Font* Font::Default() {
  return BuiltinAsset<Font>("builtin/DefaultFont", [] {
    auto f = std::make_unique<Font>();
    f->SetName("DejaVu Sans");
    for (const std::string& p : {FirstExisting(kDejaVu), FirstExisting(kSymbola), FirstExisting(kEmoji)})
      if (!p.empty()) f->impl_->AddFace(p);
    if (f->impl_->faces.empty()) Log::Error("Render", "No font files found (fonts-dejavu-core missing?); text draws as boxes");
    return f;
  });
}

Result<std::unique_ptr<Font>> Font::Load(const std::string& path) {
  auto f = std::make_unique<Font>();
  // Only the requested file is required; fallback faces that are absent or fail to load do not
  // fail the call.
  if (!f->impl_->AddFace(path)) return Error{"cannot load font '" + path + "'"};
  f->SetName(std::filesystem::path(path).stem().string());
  for (const std::string& p : {FirstExisting(kDejaVu), FirstExisting(kSymbola), FirstExisting(kEmoji)})
    if (!p.empty() && p != path) f->impl_->AddFace(p);
  return f;
}

std::vector<std::string> Font::faceFiles() const {
  std::vector<std::string> out;
  for (auto& f : impl_->faces) out.push_back(f.path);
  return out;
}

float Font::Ascender(int px) {
  px = std::clamp(px, 4, 256);
  // Metrics come from the first face that is not a colour strike face, so fallback glyphs do not
  // change line spacing. FreeType stores them in 1/64 pixel: 1856 means 29 pixels. Without such a
  // face a fraction of the size is used.
  for (auto& f : impl_->faces)
    if (!f.color) {
      impl_->SetSize(f, px);
      return static_cast<float>(f.face->size->metrics.ascender) / 64.0f;
    }
  return px * 0.8f;
}

float Font::Descender(int px) {
  px = std::clamp(px, 4, 256);
  for (auto& f : impl_->faces)
    if (!f.color) {
      impl_->SetSize(f, px);
      // FreeType's descender is normally negative below the baseline; the sign is turned so
      // callers get a positive depth.
      return -static_cast<float>(f.face->size->metrics.descender) / 64.0f;
    }
  return px * 0.2f;
}

float Font::LineHeight(int px) {
  px = std::clamp(px, 4, 256);
  for (auto& f : impl_->faces)
    if (!f.color) {
      impl_->SetSize(f, px);
      return static_cast<float>(f.face->size->metrics.height) / 64.0f;
    }
  return px * 1.2f;
}

// The returned reference survives later insertions but not a cache clear, which another GetGlyph
// call can cause, so copy the glyph if it must last longer.
const Font::Glyph& Font::GetGlyph(uint32_t cp, int px, bool preferColor) {
  px = std::clamp(px, 4, 256);
  // The clamped size needs nine bits and sits between the colour flag and the code point.
  // Character 65 at 16 pixels without colour gives 65 * 1024 + 32 = 66592. Raising the size limit
  // past 511 would make keys collide.
  const uint64_t key = (uint64_t(cp) << 10) | (uint64_t(px) << 1) | (preferColor ? 1u : 0u);
  auto it = impl_->glyphs.find(key);
  if (it != impl_->glyphs.end()) return it->second;

  // Pick the face: colour face first when asked, then the chain in order.
  std::vector<Impl::Face*> order;
  if (preferColor)
    for (auto& f : impl_->faces)
      if (f.color) order.push_back(&f);
  for (auto& f : impl_->faces)
    if (std::find(order.begin(), order.end(), &f) == order.end()) order.push_back(&f);

  Glyph g;
  // Bitmap to place: RGBA rows top-down.
  int bw = 0, bh = 0;
  std::vector<Color32> bmp;
  for (Impl::Face* f : order) {
    FT_UInt index = FT_Get_Char_Index(f->face, cp);
    // Index 0 means the face lacks the character. This and the load and render failures move on
    // before `g` is touched, so the next face starts clean.
    if (index == 0) continue;
    float scale = impl_->SetSize(*f, px);
    if (FT_Load_Glyph(f->face, index, f->color ? FT_LOAD_COLOR : FT_LOAD_DEFAULT) != 0) continue;
    FT_GlyphSlot slot = f->face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) continue;
    const FT_Bitmap& b = slot->bitmap;
    g.found = true;
    g.advance = static_cast<float>(slot->advance.x) / 64.0f * scale;
    g.bearingX = static_cast<float>(slot->bitmap_left) * scale;
    g.bearingY = static_cast<float>(slot->bitmap_top) * scale;
    int sw = static_cast<int>(b.width), sh = static_cast<int>(b.rows);
    if (b.pixel_mode == FT_PIXEL_MODE_BGRA) {
      g.color = true;
      // Box-filter the strike down to the requested size (straight alpha out).
      bw = std::max(1, static_cast<int>(std::lround(sw * scale)));
      bh = std::max(1, static_cast<int>(std::lround(sh * scale)));
      bmp.assign(static_cast<size_t>(bw) * bh, Color32(0, 0, 0, 0));
      for (int y = 0; y < bh; ++y)
        for (int x = 0; x < bw; ++x) {
          // Each target pixel averages a block of source pixels: shrinking 136 columns to 40,
          // column 1 reads source columns 3 to 5. The max keeps at least one column when
          // enlarging.
          int x0 = x * sw / bw, x1 = std::max(x0 + 1, (x + 1) * sw / bw);
          int y0 = y * sh / bh, y1 = std::max(y0 + 1, (y + 1) * sh / bh);
          float r = 0, gg = 0, bb = 0, a = 0;
          int n = 0;
          for (int yy = y0; yy < y1 && yy < sh; ++yy)
            for (int xx = x0; xx < x1 && xx < sw; ++xx) {
              const uint8_t* p = b.buffer + yy * b.pitch + xx * 4;
              bb += p[0];
              gg += p[1];
              r += p[2];
              a += p[3];
              ++n;
            }
          // Fully transparent blocks stay clear, which also avoids dividing by zero alpha.
          if (n == 0 || a <= 0) continue;
          // Premultiplied sums: colour / alpha gives the straight colour.
          bmp[y * bw + x] = Color32(static_cast<uint8_t>(std::min(255.0f, r * 255 / a)),
                                    static_cast<uint8_t>(std::min(255.0f, gg * 255 / a)),
                                    static_cast<uint8_t>(std::min(255.0f, bb * 255 / a)), static_cast<uint8_t>(a / n));
        }
    } else {
      bw = sw;
      bh = sh;
      // Plain glyphs are white with coverage in alpha, so the vertex colour alone decides their
      // tint.
      bmp.assign(static_cast<size_t>(bw) * bh, Color32(255, 255, 255, 0));
      for (int y = 0; y < bh; ++y)
        for (int x = 0; x < bw; ++x) {
          uint8_t cov;
          // One-bit rows store the leftmost pixel in the highest bit: x = 10 reads bit 5 of byte
          // 1.
          if (b.pixel_mode == FT_PIXEL_MODE_MONO) cov = (b.buffer[y * b.pitch + x / 8] >> (7 - x % 8)) & 1 ? 255 : 0;
          else cov = b.buffer[y * b.pitch + x];
          bmp[y * bw + x].a = cov;
        }
    }
    break;
  }
  if (!g.found) {
    // A hollow box for characters no face has.
    g.advance = std::round(px * 0.6f);
    g.bearingX = std::round(px * 0.08f);
    g.bearingY = std::round(px * 0.7f);
    bw = std::max(3, static_cast<int>(px * 0.44f));
    bh = std::max(3, static_cast<int>(px * 0.7f));
    int lw = std::max(1, px / 16);
    bmp.assign(static_cast<size_t>(bw) * bh, Color32(255, 255, 255, 0));
    for (int y = 0; y < bh; ++y)
      for (int x = 0; x < bw; ++x)
        if (x < lw || y < lw || x >= bw - lw || y >= bh - lw) bmp[y * bw + x].a = 255;
  }
  g.width = static_cast<float>(bw);
  g.height = static_cast<float>(bh);

  // Taken before any cropping, so bitmap rows are still indexed by their full width when an
  // oversized glyph is cut to fit.
  const int stride = bw;
  // Glyphs without pixels, such as a space, take no atlas room but are still cached for their
  // advance.
  if (bw > 0 && bh > 0) {
    if (bw + 2 * kPad > kAtlasSize || bh + 2 * kPad > kAtlasSize) {
      bw = std::min(bw, kAtlasSize - 2 * kPad);
      bh = std::min(bh, kAtlasSize - 2 * kPad);
      g.width = static_cast<float>(bw);
      g.height = static_cast<float>(bh);
    }
    // A new shelf starts above the tallest glyph of the current one: at penX 1000 a 30-wide glyph
    // would need 1031 of 1024 columns, so it wraps.
    if (impl_->penX + bw + kPad > kAtlasSize) {
      impl_->penX = kPad;
      impl_->penY += impl_->rowH + kPad;
      impl_->rowH = 0;
    }
    if (impl_->penY + bh + kPad > kAtlasSize) {
      // Full: start over. Glyphs are re-rasterised as they are asked for again.
      impl_->glyphs.clear();
      atlas_->Fill(Color32(0, 0, 0, 0));
      atlas_->Apply();
      // Lets holders of older coordinates notice that they must ask for their glyphs again. The
      // current glyph is not in the map yet, so it is placed first in the fresh atlas.
      ++atlasGeneration_;
      impl_->penX = impl_->penY = kPad;
      impl_->rowH = 0;
    }
    int ox = impl_->penX, oy = impl_->penY;
    // Atlas row 0 is the bottom (v = 0); the bitmap's top row goes highest.
    for (int y = 0; y < bh; ++y)
      for (int x = 0; x < bw; ++x) atlas_->SetPixel32(ox + x, oy + (bh - 1 - y), bmp[static_cast<size_t>(y) * stride + x]);
    atlas_->ApplyRows(oy, oy + bh);
    impl_->penX += bw + kPad;
    impl_->rowH = std::max(impl_->rowH, bh);
    const float inv = 1.0f / kAtlasSize;
    g.uv = {ox * inv, oy * inv, (ox + bw) * inv, (oy + bh) * inv};
  }
  return impl_->glyphs.emplace(key, g).first->second;
}

}  // namespace dj
