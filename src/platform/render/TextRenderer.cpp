// TextRenderer: UTF-8 decoding, line breaking and alignment.
#include "platform/render/TextRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Font.h"

namespace dj {

// Turns UTF-8 text into lines and positioned glyph quads. Measure() and LayoutOnce() take the same
// path: decode to code points, clamp the pixel size, let BreakLines() cut and measure lines
// through a Shaper, then derive the block height, so both agree for the same width. They share the
// thread-local tCodepoints and tLines, whose contents last only until the next such call on that
// thread. Layout() wraps LayoutOnce() and repeats it if the atlas generation changed on the way.
std::vector<uint32_t> TextRenderer::DecodeUtf8(std::string_view s) {
  std::vector<uint32_t> out;
  DecodeUtf8(s, out);
  return out;
}

// Each pass consumes one whole valid sequence or exactly one byte, so the loop always advances and
// picks up again at the next byte. The bytes E2 82 41 give U+FFFD, U+FFFD, 'A'.
void TextRenderer::DecodeUtf8(std::string_view s, std::vector<uint32_t>& out) {
  out.clear();
  // Each code point takes at least one byte, so this is enough for the whole text.
  out.reserve(s.size());
  size_t i = 0;
  const size_t n = s.size();
  while (i < n) {
    const uint8_t c = static_cast<uint8_t>(s[i]);
    // The lead byte's top bits give the length: 110 is 6, 1110 is 14, 11110 is 30. A stray
    // continuation byte matches none and gets 0.
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    // Tested before the continuation bytes are read, so a sequence cut off by the end of the text
    // is not followed past it.
    if (len == 0 || i + len > n) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // Keeps the lead byte's payload; each continuation byte then adds six bits. E2 82 AC goes 2,
    // 130, 8364, which is U+20AC.
    uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      const uint8_t cc = static_cast<uint8_t>(s[i + k]);
      if ((cc & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are malformed.
    static const uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    // The bytes C0 AF decode to 0x2F, below the two-byte minimum of 0x80, so they are rejected as
    // overlong.
    if (!ok || cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += len;
  }
}

namespace {
// Code points whose default presentation is emoji (Unicode Emoji_Presentation=Yes).
bool DefaultEmoji(uint32_t c) {
  // Both ends of a range are inclusive, so a single code point is written twice.
  static const uint32_t kRanges[][2] = {
      {0x231A, 0x231B}, {0x23E9, 0x23EC}, {0x23F0, 0x23F0}, {0x23F3, 0x23F3}, {0x25FD, 0x25FE}, {0x2614, 0x2615},
      {0x2648, 0x2653}, {0x267F, 0x267F}, {0x2693, 0x2693}, {0x26A1, 0x26A1}, {0x26AA, 0x26AB}, {0x26BD, 0x26BE},
      {0x26C4, 0x26C5}, {0x26CE, 0x26CE}, {0x26D4, 0x26D4}, {0x26EA, 0x26EA}, {0x26F2, 0x26F3}, {0x26F5, 0x26F5},
      {0x26FA, 0x26FA}, {0x26FD, 0x26FD}, {0x2705, 0x2705}, {0x270A, 0x270B}, {0x2728, 0x2728}, {0x274C, 0x274C},
      {0x274E, 0x274E}, {0x2753, 0x2755}, {0x2757, 0x2757}, {0x2795, 0x2797}, {0x27B0, 0x27B0}, {0x27BF, 0x27BF},
      {0x2B1B, 0x2B1C}, {0x2B50, 0x2B50}, {0x2B55, 0x2B55}, {0x1F004, 0x1F004}, {0x1F0CF, 0x1F0CF}, {0x1F18E, 0x1F18E},
      {0x1F191, 0x1F19A}, {0x1F1E6, 0x1F1FF}, {0x1F201, 0x1F201}, {0x1F21A, 0x1F21A}, {0x1F22F, 0x1F22F},
      {0x1F232, 0x1F236}, {0x1F238, 0x1F23A}, {0x1F250, 0x1F251}, {0x1F300, 0x1F320}, {0x1F32D, 0x1F335},
      {0x1F337, 0x1F37C}, {0x1F37E, 0x1F393}, {0x1F3A0, 0x1F3CA}, {0x1F3CF, 0x1F3D3}, {0x1F3E0, 0x1F3F0},
      {0x1F3F4, 0x1F3F4}, {0x1F3F8, 0x1F43E}, {0x1F440, 0x1F440}, {0x1F442, 0x1F4FC}, {0x1F4FF, 0x1F53D},
      {0x1F54B, 0x1F54E}, {0x1F550, 0x1F567}, {0x1F57A, 0x1F57A}, {0x1F595, 0x1F596}, {0x1F5A4, 0x1F5A4},
      {0x1F5FB, 0x1F64F}, {0x1F680, 0x1F6C5}, {0x1F6CC, 0x1F6CC}, {0x1F6D0, 0x1F6D2}, {0x1F6D5, 0x1F6D7},
      {0x1F6EB, 0x1F6EC}, {0x1F6F4, 0x1F6FC}, {0x1F7E0, 0x1F7EB}, {0x1F90C, 0x1F93A}, {0x1F93C, 0x1F945},
      {0x1F947, 0x1F9FF}, {0x1FA70, 0x1FAFF},
  };
  for (const auto& r : kRanges)
    if (c >= r[0] && c <= r[1]) return true;
  return false;
}

// These take no width and draw nothing, but stay in the code point list because PrefersEmoji()
// looks at the selectors. Skipping '\r' makes "\r\n" break like "\n".
bool Invisible(uint32_t cp) { return cp == 0xFE0F || cp == 0xFE0E || cp == 0x200D || cp == '\r'; }

// After BreakLines() the width leaves out trailing spaces, while begin to end may still contain
// them.
struct Line {
  size_t begin, end;  // code point range (end exclusive, the break character excluded)
  float width;
};

// Holds references to the font and code points, so it must not outlive either. Advance() asks for
// glyphs with the same arguments as LayoutOnce(), which keeps measured and drawn widths equal.
struct Shaper {
  Font& font;
  int px;
  const std::vector<uint32_t>& cps;
  bool PreferColor(size_t i) const { return TextRenderer::PrefersEmoji(cps, i); }
  float Advance(size_t i) {
    uint32_t cp = cps[i];
    if (Invisible(cp)) return 0;
    return font.GetGlyph(cp, px, PreferColor(i)).advance;
  }
};

/// Fills `lines` (reused: no allocation once it has grown).
void BreakLines(Shaper& sh, float maxWidth, std::vector<Line>& lines) {
  lines.clear();
  const auto& cps = sh.cps;
  size_t start = 0;
  float width = 0;
  size_t lastSpace = SIZE_MAX;
  float widthAtSpace = 0;
  // Runs one step past the end so the last line is stored by the same branch as a break. Empty
  // text therefore yields one line of width 0, and "a\n" yields two.
  for (size_t i = 0; i <= cps.size(); ++i) {
    if (i == cps.size() || cps[i] == '\n') {
      lines.push_back({start, i, width});
      start = i + 1;
      width = 0;
      lastSpace = SIZE_MAX;
      continue;
    }
    float adv = sh.Advance(i);
    if (cps[i] == ' ') {
      lastSpace = i;
      // Taken before the space's own advance is added, so a line cut here ends with its last word.
      widthAtSpace = width;
    }
    // A line keeps at least one code point even if that is wider than maxWidth, and spaces may
    // hang over the edge. With advances of 10 and a maxWidth of 45, "ab cde" overflows at 'd':
    // "ab" is stored with width 20 and 'c' moves down.
    if (maxWidth > 0 && width + adv > maxWidth && i > start && cps[i] != ' ') {
      if (lastSpace != SIZE_MAX && lastSpace > start) {
        lines.push_back({start, lastSpace, widthAtSpace});
        start = lastSpace + 1;
        // Re-measure the carried-over part.
        width = 0;
        for (size_t k = start; k < i; ++k) width += sh.Advance(k);
      } else {
        // No space to break at, so the word is split and code point i opens the next line.
        lines.push_back({start, i, width});
        start = i;
        width = 0;
      }
      // The text carried over holds no space, so no break point is lost.
      lastSpace = SIZE_MAX;
    }
    width += adv;
  }
  // Trailing spaces do not count towards alignment.
  for (Line& l : lines) {
    size_t e = l.end;
    while (e > l.begin && cps[e - 1] == ' ') {
      l.width -= sh.Advance(e - 1);
      --e;
    }
    l.width = std::max(0.0f, l.width);
  }
}

// Scratch of the main thread's text layouts (UI and labels are laid out every frame).
thread_local std::vector<uint32_t> tCodepoints;
thread_local std::vector<Line> tLines;
}  // namespace

bool TextRenderer::PrefersEmoji(const std::vector<uint32_t>& cps, size_t i) {
  if (i >= cps.size()) return false;
  // Zero stands for "nothing follows" and matches neither selector.
  uint32_t next = i + 1 < cps.size() ? cps[i + 1] : 0;
  if (next == 0xFE0F) return true;
  if (next == 0xFE0E) return false;
  return DefaultEmoji(cps[i]);
}

Vector2 TextRenderer::Measure(Font& font, std::string_view text, const TextStyle& style, float maxWidth) {
  std::vector<uint32_t>& cps = tCodepoints;
  DecodeUtf8(text, cps);
  // Must match the clamp in LayoutOnce(), or measured and drawn sizes would differ. A size of 24.4
  // becomes 24, and 1 becomes 4.
  int px = std::clamp(static_cast<int>(std::lround(style.size)), 4, 256);
  Shaper sh{font, px, cps};
  std::vector<Line>& lines = tLines;
  BreakLines(sh, style.wrap ? maxWidth : 0, lines);
  float w = 0;
  for (auto& l : lines) w = std::max(w, l.width);
  float lh = font.LineHeight(px) * style.lineSpacing;
  // Line spacing applies between lines only. With lh 30, ascender 20 and descender 6, three lines
  // take 60 + 26 = 86.
  float h = lines.empty() ? 0 : lh * (lines.size() - 1) + font.Ascender(px) + font.Descender(px);
  return {w, h};
}

namespace {
void LayoutOnce(Font& font, std::string_view text, const Rect& rect, const TextStyle& style, TextLayout& out);
}

TextLayout TextRenderer::Layout(Font& font, std::string_view text, const Rect& rect, const TextStyle& style) {
  TextLayout out;
  Layout(font, text, rect, style, out);
  return out;
}

void TextRenderer::Layout(Font& font, std::string_view text, const Rect& rect, const TextStyle& style, TextLayout& out) {
  // A layout that filled the atlas mid-way holds glyphs from before the reset: redo it.
  uint32_t gen = font.atlasGeneration();
  LayoutOnce(font, text, rect, style, out);
  if (font.atlasGeneration() != gen) LayoutOnce(font, text, rect, style, out);
}

namespace {
void LayoutOnce(Font& font, std::string_view text, const Rect& rect, const TextStyle& style, TextLayout& out) {
  out.glyphs.clear();
  std::vector<uint32_t>& cps = tCodepoints;
  TextRenderer::DecodeUtf8(text, cps);
  int px = std::clamp(static_cast<int>(std::lround(style.size)), 4, 256);
  Shaper sh{font, px, cps};
  std::vector<Line>& lines = tLines;
  BreakLines(sh, style.wrap ? rect.width : 0, lines);
  const float lh = font.LineHeight(px) * style.lineSpacing;
  const float asc = font.Ascender(px), desc = font.Descender(px);
  const float total = lines.empty() ? 0 : lh * (lines.size() - 1) + asc + desc;
  float top;  // y of the block's top edge
  switch (style.vertical) {
    case TextStyle::VAlign::Top: top = rect.yMax(); break;
    // With y up, the top lies half the block above the centre: a rect from 0 to 100 and a total of
    // 40 give 70.
    case TextStyle::VAlign::Middle: top = rect.y + rect.height * 0.5f + total * 0.5f; break;
    default: top = rect.y + total; break;
  }
  float widest = 0;
  for (size_t li = 0; li < lines.size(); ++li) {
    const Line& l = lines[li];
    widest = std::max(widest, l.width);
    float x = rect.x;
    if (style.horizontal == TextStyle::HAlign::Center) x = rect.x + (rect.width - l.width) * 0.5f;
    else if (style.horizontal == TextStyle::HAlign::Right) x = rect.xMax() - l.width;
    // Line starts and baselines snap to whole pixels; the advances within a line are added
    // unrounded.
    x = std::round(x);
    float baseline = std::round(top - asc - lh * li);
    for (size_t i = l.begin; i < l.end; ++i) {
      uint32_t cp = cps[i];
      if (Invisible(cp)) continue;
      const Font::Glyph& g = font.GetGlyph(cp, px, sh.PreferColor(i));
      if (g.width > 0 && g.height > 0 && cp != ' ') {
        PlacedGlyph pg;
        // Bearing is measured up to the glyph's top, so a bearingY of 10 and height of 14 put the
        // bottom 4 below the baseline.
        pg.quad = Rect(x + g.bearingX, baseline + g.bearingY - g.height, g.width, g.height);
        pg.uv = g.uv;
        pg.color = g.color;
        out.glyphs.push_back(pg);
      }
      x += g.advance;
    }
  }
  out.size = {widest, total};
  out.lineCount = static_cast<int>(lines.size());
  // Stamped after the last glyph request, so it names the generation in force when the layout
  // ended.
  out.atlasGeneration = font.atlasGeneration();
}
}  // namespace

}  // namespace dj
