// Text: UTF-8 decoding, the font fallback chain (₹, ❌, ⚠️, 🎉, 🎵, 🔇, ✅ all have
// glyphs; emoji in colour), line breaks, wrapping and alignment.
#include <gtest/gtest.h>

#include "platform/render/Canvas2D.h"
#include "platform/render/Font.h"
#include "platform/render/TextRenderer.h"

namespace dj {
namespace {

// A broken byte run is replaced byte by byte: two bytes of a cut-off sequence give two U+FFFD, and
// the three bytes of an encoded surrogate give three, so decoding picks up again at the very next
// byte. For a good sequence, E2 82 B9 carries the bits 0x2, 0x02 and 0x39, which join as 0x2000 +
// 0x80 + 0x39 = 0x20B9. The literal "\xFF" "a" is split because a hex escape would take the a as
// another digit.
TEST(Text, DecodeUtf8HandlesMalformedInput) {
  struct Case {
    std::string in;
    std::vector<uint32_t> out;
  } cases[] = {
      {"A\xE2\x82\xB9", {'A', 0x20B9}},
      {"\xF0\x9F\x8E\x89", {0x1F389}},
      {"\xE2\x82", {0xFFFD, 0xFFFD}},            // truncated sequence
      {"\xC0\xAF", {0xFFFD, 0xFFFD}},            // overlong '/'
      {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},  // surrogate
      {"\xFF" "a", {0xFFFD, 'a'}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(TextRenderer::DecodeUtf8(c.in), c.out) << c.in;
}

TEST(Text, GameSymbolsAllHaveGlyphs) {
  Font* font = Font::Default();
  ASSERT_NE(font, nullptr);
  // Stops here when no font file was found, since the glyph checks below would then fail for a
  // reason that has nothing to do with the fallback chain.
  ASSERT_FALSE(font->faceFiles().empty()) << "fonts-dejavu-core is not installed";
  struct Case {
    const char* text;
    bool color;
  } cases[] = {
      {"\xE2\x82\xB9", false},                   // ₹
      {"\xE2\x9D\x8C", true},                    // ❌ shows as emoji by default
      {"\xE2\x9D\x8C\xEF\xB8\x8E", false},       // ❌ with the text selector
      {"\xE2\x9A\xA0\xEF\xB8\x8F", true},        // ⚠️ asks for the emoji face
      {"\xF0\x9F\x8E\x89", true},                // 🎉
      {"\xF0\x9F\x8E\xB5", true},                // 🎵
      {"\xF0\x9F\x94\x87", true},                // 🔇
      {"\xE2\x9C\x85", true},                    // ✅
  };
  for (const Case& c : cases) {
    auto cps = TextRenderer::DecodeUtf8(c.text);
    // The choice of face needs the whole sequence, because a selector follows the symbol it
    // modifies. GetGlyph sees just the first code point, so this flag is how the selector reaches
    // it: the same ❌ is expected in colour without U+FE0E and in monochrome with it.
    bool prefer = TextRenderer::PrefersEmoji(cps, 0);
    const Font::Glyph& g = font->GetGlyph(cps[0], 32, prefer);
    EXPECT_TRUE(g.found) << c.text;
    EXPECT_GT(g.width, 4) << c.text;
    EXPECT_GT(g.advance, 8) << c.text;
    EXPECT_EQ(g.color, c.color) << c.text;
  }
  // A code point no face has gets the drawn box, not a crash or an empty quad.
  const Font::Glyph& none = font->GetGlyph(0x10FFFD, 32);
  EXPECT_FALSE(none.found);
  EXPECT_GT(none.width, 0);
}

TEST(Text, LinesBreakAtNewlinesAndWrapAtSpaces) {
  Font& font = *Font::Default();
  TextStyle st;
  st.size = 20;
  Vector2 one = TextRenderer::Measure(font, "Level", st);
  Vector2 two = TextRenderer::Measure(font, "Level\nLevel", st);
  EXPECT_NEAR(two.x, one.x, 0.5f);
  // Adding one newline must add exactly one line height; the width check above shows that the two
  // lines are not laid end to end.
  EXPECT_NEAR(two.y - one.y, font.LineHeight(20), 0.5f);
  // The width is taken from a measured word so that the test does not depend on a font's metrics.
  // At 1.6 times a five-letter word, roughly eight letters fit: "one two" can share a line, but
  // "three four" cannot, which leaves at least three lines.
  TextLayout wrapped = TextRenderer::Layout(font, "one two three four", Rect(0, 0, one.x * 1.6f, 200), st);
  EXPECT_GE(wrapped.lineCount, 3);
  EXPECT_LE(wrapped.size.x, one.x * 1.6f + 0.5f);
  // A single word longer than the width breaks inside the word rather than overflowing forever.
  TextLayout longWord = TextRenderer::Layout(font, "abcdefghijklmnopqrstuvwxyz", Rect(0, 0, 60, 200), st);
  EXPECT_GT(longWord.lineCount, 2);
}

// Y grows upwards here, so Top means close to yMax. The rect spans x 100 to 500 and y 50 to 250,
// which puts its centre at (300, 150). The -1 entries are placeholders: expectX is read for Center
// and expectY for Middle, while the other cases compare with the rect's own edges.
TEST(Text, AlignmentPlacesTheBlockInTheRect) {
  Font& font = *Font::Default();
  const Rect r(100, 50, 400, 200);
  struct Case {
    TextStyle::HAlign h;
    TextStyle::VAlign v;
    float expectX;  // centre of the glyphs' extent
    float expectY;
  } cases[] = {
      {TextStyle::HAlign::Center, TextStyle::VAlign::Middle, 300, 150},
      {TextStyle::HAlign::Left, TextStyle::VAlign::Top, -1, -1},
      {TextStyle::HAlign::Right, TextStyle::VAlign::Bottom, -1, -1},
  };
  for (const Case& c : cases) {
    TextStyle st;
    st.size = 24;
    st.horizontal = c.h;
    st.vertical = c.v;
    TextLayout l = TextRenderer::Layout(font, "HHHH", r, st);
    // An assertion rather than an expectation, because front() and back() below need a non-empty
    // list. Four equal letters on one line also mean that the first and last quads give the full
    // width, and the first quad alone the height.
    ASSERT_EQ(l.glyphs.size(), 4u);
    float x0 = l.glyphs.front().quad.x, x1 = l.glyphs.back().quad.xMax();
    float y0 = l.glyphs.front().quad.y, y1 = l.glyphs.front().quad.yMax();
    if (c.h == TextStyle::HAlign::Center) { EXPECT_NEAR((x0 + x1) / 2, c.expectX, 3); }
    if (c.h == TextStyle::HAlign::Left) { EXPECT_NEAR(x0, r.x, 3); }
    if (c.h == TextStyle::HAlign::Right) { EXPECT_NEAR(x1, r.xMax(), 3); }
    if (c.v == TextStyle::VAlign::Middle) { EXPECT_NEAR((y0 + y1) / 2, c.expectY, 4); }
    if (c.v == TextStyle::VAlign::Top) {
      EXPECT_LE(y1, r.yMax());
      // A capital's top lies somewhat below the top of its line, so a gap of up to the font size
      // is allowed: y1 must be above 226 and at most 250.
      EXPECT_GT(y1, r.yMax() - 24);
    }
    if (c.v == TextStyle::VAlign::Bottom) {
      // The bottom case is looser on one side: the quad may reach one unit below the rect, and the
      // space for descenders may lift it by less than 12.
      EXPECT_GE(y0, r.y - 1);
      EXPECT_LT(y0, r.y + 12);
    }
  }
}

TEST(Text, CanvasBatchesByTextureAndClip) {
  Canvas2D c;
  c.Begin(320, 200);
  c.DrawQuad(Rect(0, 0, 10, 10), Color::white());
  c.DrawQuad(Rect(10, 0, 10, 10), Color::red());  // same batch: white texture
  c.PushClipRect(Rect(0, 0, 50, 50));
  c.PushClipRect(Rect(25, 25, 100, 100));  // intersects to 25..50
  TextStyle st;
  c.DrawText("Hi", Rect(0, 0, 100, 40), st);
  c.PopClipRect();
  c.PopClipRect();
  c.DrawQuad(Rect(0, 0, 1, 1), Color(1, 1, 1, 0));  // fully transparent: skipped
  // Two batches remain: the two plain quads, then the clipped text. The transparent quad is drawn
  // after both clips are popped, so if it were not skipped it would show up here as a third batch.
  ASSERT_EQ(c.batches().size(), 2u);
  EXPECT_EQ(c.batches()[0].vertexCount, 8);
  EXPECT_TRUE(c.batches()[1].clipped);
  // The arguments are x, y, width and height: the overlap runs from 25 to 50 on both axes, hence a
  // size of 25.
  EXPECT_EQ(c.batches()[1].clip, Rect(25, 25, 25, 25));
  EXPECT_EQ(c.batches()[1].texture, Font::Default()->atlas());
  // Four vertices per quad: two rectangles give 8 and the two letters of "Hi" give 8 more.
  EXPECT_EQ(c.vertices().size(), 16u);
}

}  // namespace
}  // namespace dj
