// TextRenderer: UTF-8 decoding, line breaking and alignment.
#include "platform/render/TextRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Font.h"

namespace dj {

std::vector<uint32_t> TextRenderer::DecodeUtf8(std::string_view s) {
  std::vector<uint32_t> out;
  out.reserve(s.size());
  size_t i = 0;
  const size_t n = s.size();
  while (i < n) {
    const uint8_t c = static_cast<uint8_t>(s[i]);
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > n) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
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
    if (!ok || cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += len;
  }
  return out;
}

namespace {
bool Invisible(uint32_t cp) { return cp == 0xFE0F || cp == 0xFE0E || cp == 0x200D || cp == '\r'; }

struct Line {
  size_t begin, end;  // code point range (end exclusive, the break character excluded)
  float width;
};

struct Shaper {
  Font& font;
  int px;
  const std::vector<uint32_t>& cps;
  bool PreferColor(size_t i) const { return i + 1 < cps.size() && cps[i + 1] == 0xFE0F; }
  float Advance(size_t i) {
    uint32_t cp = cps[i];
    if (Invisible(cp)) return 0;
    return font.GetGlyph(cp, px, PreferColor(i)).advance;
  }
};

std::vector<Line> BreakLines(Shaper& sh, float maxWidth) {
  std::vector<Line> lines;
  const auto& cps = sh.cps;
  size_t start = 0;
  float width = 0;
  size_t lastSpace = SIZE_MAX;
  float widthAtSpace = 0;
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
      widthAtSpace = width;
    }
    if (maxWidth > 0 && width + adv > maxWidth && i > start && cps[i] != ' ') {
      if (lastSpace != SIZE_MAX && lastSpace > start) {
        lines.push_back({start, lastSpace, widthAtSpace});
        start = lastSpace + 1;
        // Re-measure the carried-over part.
        width = 0;
        for (size_t k = start; k < i; ++k) width += sh.Advance(k);
      } else {
        lines.push_back({start, i, width});
        start = i;
        width = 0;
      }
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
  return lines;
}
}  // namespace

Vector2 TextRenderer::Measure(Font& font, std::string_view text, const TextStyle& style, float maxWidth) {
  auto cps = DecodeUtf8(text);
  int px = std::clamp(static_cast<int>(std::lround(style.size)), 4, 256);
  Shaper sh{font, px, cps};
  auto lines = BreakLines(sh, style.wrap ? maxWidth : 0);
  float w = 0;
  for (auto& l : lines) w = std::max(w, l.width);
  float lh = font.LineHeight(px) * style.lineSpacing;
  float h = lines.empty() ? 0 : lh * (lines.size() - 1) + font.Ascender(px) + font.Descender(px);
  return {w, h};
}

namespace {
TextLayout LayoutOnce(Font& font, std::string_view text, const Rect& rect, const TextStyle& style);
}

TextLayout TextRenderer::Layout(Font& font, std::string_view text, const Rect& rect, const TextStyle& style) {
  // A layout that filled the atlas mid-way holds glyphs from before the reset: redo it.
  uint32_t gen = font.atlasGeneration();
  TextLayout out = LayoutOnce(font, text, rect, style);
  if (font.atlasGeneration() != gen) out = LayoutOnce(font, text, rect, style);
  return out;
}

namespace {
TextLayout LayoutOnce(Font& font, std::string_view text, const Rect& rect, const TextStyle& style) {
  TextLayout out;
  auto cps = TextRenderer::DecodeUtf8(text);
  int px = std::clamp(static_cast<int>(std::lround(style.size)), 4, 256);
  Shaper sh{font, px, cps};
  auto lines = BreakLines(sh, style.wrap ? rect.width : 0);
  const float lh = font.LineHeight(px) * style.lineSpacing;
  const float asc = font.Ascender(px), desc = font.Descender(px);
  const float total = lines.empty() ? 0 : lh * (lines.size() - 1) + asc + desc;
  float top;  // y of the block's top edge
  switch (style.vertical) {
    case TextStyle::VAlign::Top: top = rect.yMax(); break;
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
    x = std::round(x);
    float baseline = std::round(top - asc - lh * li);
    for (size_t i = l.begin; i < l.end; ++i) {
      uint32_t cp = cps[i];
      if (Invisible(cp)) continue;
      const Font::Glyph& g = font.GetGlyph(cp, px, sh.PreferColor(i));
      if (g.width > 0 && g.height > 0 && cp != ' ') {
        PlacedGlyph pg;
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
  out.atlasGeneration = font.atlasGeneration();
  return out;
}
}  // namespace

}  // namespace dj
