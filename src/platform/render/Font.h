// Font: FreeType faces with a fallback chain (the primary face, then DejaVu Sans,
// Symbola and Noto Color Emoji) and a glyph atlas texture shared by everything that
// draws text with it. Glyphs are rasterised on first use at whole pixel sizes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Result.h"
#include "platform/core/math/Vector.h"
#include "platform/render/Texture.h"

namespace dj {

class Font : public Asset {
  DJ_TYPE(Font, Asset)
 public:
  /// One rasterised glyph in the atlas. Sizes and offsets are pixels at its pixel size.
  struct Glyph {
    Vector4 uv{};           ///< uMin, vMin, uMax, vMax in the atlas
    float width = 0, height = 0;
    float bearingX = 0;     ///< pen to the bitmap's left edge
    float bearingY = 0;     ///< baseline to the bitmap's top edge (up)
    float advance = 0;      ///< pen advance
    bool color = false;     ///< a colour (emoji) glyph: drawn untinted except alpha
    bool found = false;     ///< false when no face has the code point (a box is drawn)
  };

  Font();
  ~Font() override;

  /// The game's font: DejaVu Sans, then Symbola, then Noto Color Emoji.
  static Font* Default();
  /// A font whose first face is the file at `path`; the default chain follows it.
  [[nodiscard]] static Result<std::unique_ptr<Font>> Load(const std::string& path);

  /// The glyph for a code point at a pixel size (clamped to 4..256). `preferColor` asks
  /// for the emoji face first (after U+FE0F). Pointers stay valid until the atlas resets.
  const Glyph& GetGlyph(uint32_t codepoint, int pixelSize, bool preferColor = false);
  /// Baseline-to-baseline distance, ascender (up) and descender (down, positive).
  float LineHeight(int pixelSize);
  float Ascender(int pixelSize);
  float Descender(int pixelSize);

  /// The atlas: white RGB with coverage in alpha for outline glyphs, colour for emoji.
  Texture* atlas() { return atlas_.get(); }
  /// Bumped whenever the atlas is cleared (cached layouts must be rebuilt).
  uint32_t atlasGeneration() const { return atlasGeneration_; }
  /// Paths of the loaded faces, in fallback order.
  std::vector<std::string> faceFiles() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::unique_ptr<Texture> atlas_;
  uint32_t atlasGeneration_ = 0;
};

}  // namespace dj
