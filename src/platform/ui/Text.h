// Text: a label. Text may hold "\n" and any UTF-8 (emoji included); colour with alpha,
// size in canvas units, alignment in its rect, wrapping or overflowing horizontally.
#pragma once

#include <functional>
#include <string>

#include "platform/core/EnumNames.h"
#include "platform/core/math/Vector.h"
#include "platform/ui/Graphic.h"

namespace dj {

class Font;

/// Where content sits in a rect.
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
DJ_ENUM(TextAnchor, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight",
        "LowerLeft", "LowerCenter", "LowerRight");

class Text : public Graphic {
  DJ_TYPE(Text, Graphic)
 public:
  enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
  enum class HorizontalWrapMode { Wrap, Overflow };
  enum class VerticalWrapMode { Truncate, Overflow };

  std::string text;
  /// Null: the default font.
  Ref<Font> font;
  int fontSize = 14;  ///< canvas units
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  float lineSpacing = 1;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;

  /// Size the text needs (canvas units; wrapped to `maxWidth` when > 0). Without a text
  /// measurer (no renderer), a rough estimate of 0.55 em per character and one line per "\n".
  Vector2 PreferredSize(float maxWidth = 0) const;
  using Measurer = std::function<Vector2(const Text&, float maxWidth)>;
  /// The renderer installs the real measurement (null restores the estimate).
  static void SetMeasurer(Measurer measurer);
};

DJ_ENUM(Text::FontStyle, "Normal", "Bold", "Italic", "BoldAndItalic");
DJ_ENUM(Text::HorizontalWrapMode, "Wrap", "Overflow");
DJ_ENUM(Text::VerticalWrapMode, "Truncate", "Overflow");

}  // namespace dj
