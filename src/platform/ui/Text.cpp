// Text labels.
#include "platform/ui/Text.h"

#include <algorithm>

#include "platform/core/Reflect.h"
#include "platform/render/Font.h"

namespace dj {

// Holds a label's settings and answers how much room its text needs. PreferredSize hands the
// question to the installed measurer, shared by all labels, and falls back to an estimate from
// character and line counts.
DJ_REGISTER(Text) {
  t.Field("text", &Text::text);
  t.Field("font", &Text::font);
  t.Field("fontSize", &Text::fontSize);
  t.Field("fontStyle", &Text::fontStyle);
  t.Field("alignment", &Text::alignment);
  t.Field("lineSpacing", &Text::lineSpacing);
  t.Field("horizontalOverflow", &Text::horizontalOverflow);
  t.Field("verticalOverflow", &Text::verticalOverflow);
}

namespace {
Text::Measurer& TheMeasurer() {
  static auto* m = new Text::Measurer();
  return *m;
}
}  // namespace

void Text::SetMeasurer(Measurer measurer) { TheMeasurer() = std::move(measurer); }

Vector2 Text::PreferredSize(float maxWidth) const {
  if (TheMeasurer()) return TheMeasurer()(*this, maxWidth);
  // Estimate: code points per line at 0.55 em, lines at 1.15 em.
  int lines = 1, longest = 0, current = 0;
  for (unsigned char ch : text) {
    if (ch == '\n') {
      ++lines;
      current = 0;
      continue;
    }
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte letter counts
    // once.
    if ((ch & 0xC0) != 0x80) longest = std::max(longest, ++current);
  }
  float em = static_cast<float>(fontSize);
  float w = longest * 0.55f * em;
  if (maxWidth > 0 && w > maxWidth) {
    // Ten characters at size 20 are 110 wide; a limit of 50 adds int(2.2) = 2 lines. Only the
    // longest line is considered.
    lines += static_cast<int>(w / maxWidth);
    w = maxWidth;
  }
  return {w, lines * 1.15f * em * lineSpacing};
}

}  // namespace dj
