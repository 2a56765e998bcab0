// TextRenderer: UTF-8 decoding, measuring and laying out text with a Font: line breaks
// at "\n", word wrap inside a width, horizontal and vertical alignment in a rectangle.
// The result is a list of glyph quads in pixels (y up) that Canvas2D and TextMesh draw.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/EnumNames.h"
#include "platform/core/math/Color.h"
#include "platform/core/math/Rect.h"
#include "platform/core/math/Vector.h"

namespace dj {

class Font;

/// How a run of text is drawn.
struct TextStyle {
  enum class HAlign { Left, Center, Right };
  enum class VAlign { Top, Middle, Bottom };
  float size = 24;            ///< pixel size of the em (rounded to whole pixels)
  Color color{1, 1, 1, 1};
  HAlign horizontal = HAlign::Left;
  VAlign vertical = VAlign::Top;
  bool wrap = true;           ///< break lines at spaces to fit the rect width
  float lineSpacing = 1;      ///< multiple of the font's line height
};

/// One glyph placed by a layout.
struct PlacedGlyph {
  Rect quad;                  ///< pixels, bottom-left origin
  Vector4 uv;                 ///< atlas coordinates
  bool color = false;         ///< emoji: drawn untinted except alpha
};

struct TextLayout {
  std::vector<PlacedGlyph> glyphs;
  Vector2 size;               ///< width of the widest line, height of all lines
  int lineCount = 0;
  uint32_t atlasGeneration = 0;
};

class TextRenderer {
 public:
  /// Decodes UTF-8; malformed bytes become U+FFFD (never throws, never reads past the end).
  static std::vector<uint32_t> DecodeUtf8(std::string_view text);
  /// The same into `out` (cleared first; its storage is reused).
  static void DecodeUtf8(std::string_view text, std::vector<uint32_t>& out);
  /// Whether code point `i` draws from the colour emoji face: it is followed by U+FE0F,
  /// or it shows as emoji by default (🎉, ✅, ❌...) and is not followed by U+FE0E.
  static bool PrefersEmoji(const std::vector<uint32_t>& codepoints, size_t i);
  /// Width and height of the text laid out with `style` (maxWidth 0: no wrapping).
  static Vector2 Measure(Font& font, std::string_view text, const TextStyle& style, float maxWidth = 0);
  /// Lays the text out inside `rect` (pixels, bottom-left origin) with the style's
  /// alignment. Text that does not fit overflows the rect (callers clip).
  static TextLayout Layout(Font& font, std::string_view text, const Rect& rect, const TextStyle& style);
  /// The same into `out`, reusing its storage (per-frame text allocates nothing once warm).
  static void Layout(Font& font, std::string_view text, const Rect& rect, const TextStyle& style, TextLayout& out);
};

DJ_ENUM(TextStyle::HAlign, "Left", "Center", "Right");
DJ_ENUM(TextStyle::VAlign, "Top", "Middle", "Bottom");

}  // namespace dj
