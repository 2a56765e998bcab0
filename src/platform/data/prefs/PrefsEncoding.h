// PrefsEncoding: how the vehicle package stores booleans (as the integers 1 and 0) and
// colours (Base64 text of a float-list record) in the preference store.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/math/Color.h"
#include "platform/data/prefs/Prefs.h"
#include "platform/data/prefs/PrefsStore.h"

namespace dj {

class PrefsEncoding {
 public:
  /// Writes 1 for true, 0 for false.
  static void SetBool(std::string_view key, bool value, PrefsStore& store = Prefs::Store());
  /// True only when the key holds the integer 1; `def` when absent or of another type.
  static bool GetBool(std::string_view key, bool def, const PrefsStore& store = Prefs::Store());

  /// Standard padded Base64 of 17 bytes: the list-type code 0 (float list), then r, g, b,
  /// a as IEEE-754 float32 little-endian. Always 24 characters.
  static std::string EncodeColor(float r, float g, float b, float a);
  static std::string EncodeColor(const Color& color) {
    return EncodeColor(color.r, color.g, color.b, color.a);
  }
  /// nullopt for any text EncodeColor cannot produce: wrong length, characters outside
  /// the standard alphabet, padding other than one final '=', non-zero unused bits, or a
  /// list-type code other than 0.
  static std::optional<Color> DecodeColor(std::string_view text);

  static void SetColor(std::string_view key, const Color& color, PrefsStore& store = Prefs::Store());
  /// `def` when the key is absent, not a string, or not a well-formed colour.
  static Color GetColor(std::string_view key, const Color& def, const PrefsStore& store = Prefs::Store());
};

}  // namespace dj
