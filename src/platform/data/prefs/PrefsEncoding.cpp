// PrefsEncoding: boolean-as-integer and colour-as-Base64 helpers over a PrefsStore.
#include "platform/data/prefs/PrefsEncoding.h"

#include <array>
#include <bit>
#include <cstdint>

namespace dj {

namespace {

// Maps booleans and colours onto the integers and strings a PrefsStore can hold. A colour is
// packed into a fixed 17-byte record and written as 24 Base64 characters; decoding reverses this
// and accepts nothing but text in that exact form. Getters fall back to the caller's default when
// the stored value does not fit. No state is kept here: the store passed in holds everything.
constexpr std::size_t kColorBytes = 17;
// 17 bytes round up to six groups of three, and each group gives four characters: 6 * 4 = 24.
constexpr std::size_t kColorChars = 24;
constexpr std::uint8_t kFloatListCode = 0;
constexpr const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Returns -1 outside the alphabet, which includes '=', so padding anywhere but the last position
// is refused by the decoder.
int SextetOf(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

void PrefsEncoding::SetBool(std::string_view key, bool value, PrefsStore& store) {
  store.SetInt(key, value ? 1 : 0);
}

bool PrefsEncoding::GetBool(std::string_view key, bool def, const PrefsStore& store) {
  // The default travels as an integer through the same comparison. A stored 2 reads as false even
  // when the default is true.
  return store.GetInt(key, def ? 1 : 0) == 1;
}

std::string PrefsEncoding::EncodeColor(float r, float g, float b, float a) {
  std::array<std::uint8_t, kColorBytes> bytes{};
  bytes[0] = kFloatListCode;
  const float channels[4] = {r, g, b, a};
  for (int c = 0; c < 4; ++c) {
    std::uint32_t bits = std::bit_cast<std::uint32_t>(channels[c]);
    // Shifting fixes the byte order whatever the host uses: 1.0f has the bits 0x3f800000 and is
    // stored as 00 00 80 3f. Channel c starts at byte 1 + 4c, so alpha fills bytes 13 to 16.
    for (int i = 0; i < 4; ++i) bytes[1 + c * 4 + i] = static_cast<std::uint8_t>(bits >> (8 * i));
  }
  std::string text;
  text.reserve(kColorChars);
  for (std::size_t i = 0; i < kColorBytes; i += 3) {
    // The last round starts at byte 15 with two bytes left, which gives three data characters and
    // one '='.
    std::size_t left = kColorBytes - i;
    std::uint32_t group = std::uint32_t{bytes[i]} << 16;
    if (left > 1) group |= std::uint32_t{bytes[i + 1]} << 8;
    if (left > 2) group |= bytes[i + 2];
    text += kAlphabet[(group >> 18) & 63];
    text += kAlphabet[(group >> 12) & 63];
    text += left > 1 ? kAlphabet[(group >> 6) & 63] : '=';
    text += left > 2 ? kAlphabet[group & 63] : '=';
  }
  return text;
}

std::optional<Color> PrefsEncoding::DecodeColor(std::string_view text) {
  // 17 bytes = 5 full groups and one group of 2 bytes: 23 data characters and one '='.
  if (text.size() != kColorChars || text[kColorChars - 1] != '=') return std::nullopt;
  // Six groups decode to 18 bytes, one more than the record; the extra byte catches the bits under
  // the padding.
  std::array<std::uint8_t, 18> bytes{};
  for (std::size_t g = 0; g < kColorChars / 4; ++g) {
    std::uint32_t group = 0;
    for (std::size_t i = 0; i < 4; ++i) {
      std::size_t at = g * 4 + i;
      // The final '=' was checked above and counts as six zero bits.
      int sextet = at == kColorChars - 1 ? 0 : SextetOf(text[at]);
      if (sextet < 0) return std::nullopt;
      group = (group << 6) | static_cast<std::uint32_t>(sextet);
    }
    bytes[g * 3] = static_cast<std::uint8_t>(group >> 16);
    bytes[g * 3 + 1] = static_cast<std::uint8_t>(group >> 8);
    bytes[g * 3 + 2] = static_cast<std::uint8_t>(group);
  }
  // The bits under the padding must be zero, or two texts would decode alike.
  if (bytes[kColorBytes] != 0) return std::nullopt;
  if (bytes[0] != kFloatListCode) return std::nullopt;
  float channels[4];
  for (int c = 0; c < 4; ++c) {
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits |= std::uint32_t{bytes[1 + c * 4 + i]} << (8 * i);
    channels[c] = std::bit_cast<float>(bits);
  }
  return Color{channels[0], channels[1], channels[2], channels[3]};
}

void PrefsEncoding::SetColor(std::string_view key, const Color& color, PrefsStore& store) {
  store.SetString(key, EncodeColor(color));
}

Color PrefsEncoding::GetColor(std::string_view key, const Color& def, const PrefsStore& store) {
  // An absent key gives an empty optional, which also differs from String, so this one test covers
  // missing keys and other types.
  if (store.TypeOf(key) != PrefsStore::Type::String) return def;
  return DecodeColor(store.GetString(key)).value_or(def);
}

}  // namespace dj
