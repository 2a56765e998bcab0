// TextFormat: the game's text helpers. Composite formats with indexed placeholders
// ("{0:00}:{1:00}"), fixed-point and custom numeric formats, the plain text of numbers in
// log lines, half-to-even rounding for shown values, Unicode trimming, UTF-16 code-unit
// views of UTF-8 text, and the "yyyyMMdd_HHmmss" time stamp. All text is UTF-8.
#pragma once

#include <chrono>
#include <concepts>
#include <cstdint>
#include <ctime>
#include <span>
#include <string>
#include <string_view>

namespace dj {

struct TextFormat {
  /// One argument of Format: text, a signed or unsigned integer, a float, a double or a
  /// bool. Text arguments are viewed, not copied: they must outlive the Format call.
  class Arg {
   public:
    enum class Kind { Text, Int, UInt, Float, Double, Bool };

    Arg(std::string_view v) : kind_(Kind::Text), text_(v) {}
    Arg(const char* v) : kind_(Kind::Text), text_(v ? v : "") {}
    Arg(const std::string& v) : kind_(Kind::Text), text_(v) {}
    /// A char is one character of text, not a number.
    Arg(char v) : kind_(Kind::Text), char_(v), isChar_(true) {}
    Arg(bool v) : kind_(Kind::Bool), int_(v ? 1 : 0) {}
    Arg(float v) : kind_(Kind::Float), double_(v) {}
    Arg(double v) : kind_(Kind::Double), double_(v) {}
    template <std::signed_integral T>
      requires(!std::same_as<T, char> && !std::same_as<T, bool>)
    Arg(T v) : kind_(Kind::Int), int_(v) {}
    template <std::unsigned_integral T>
      requires(!std::same_as<T, char> && !std::same_as<T, bool>)
    Arg(T v) : kind_(Kind::UInt), uint_(v) {}
    Kind kind() const { return kind_; }
    std::string_view text() const { return isChar_ ? std::string_view(&char_, 1) : text_; }
    std::int64_t intValue() const { return int_; }
    std::uint64_t uintValue() const { return uint_; }
    /// The float or double value (a float is held exactly as a double).
    double doubleValue() const { return double_; }

   private:
    Kind kind_;
    std::string_view text_;
    std::int64_t int_ = 0;
    std::uint64_t uint_ = 0;
    double double_ = 0;
    char char_ = 0;
    bool isChar_ = false;
  };

  /// Composite format: "{index[,alignment][:spec]}" is replaced by argument `index` in the
  /// format `spec` (see FormatValue), padded with spaces to |alignment| characters (right
  /// aligned when positive, left when negative). "{{" and "}}" give literal braces.
  /// Bad input never throws: an index without an argument is kept as written, a lone
  /// brace is kept as text; each logs one "[Text]" warning.
  template <class... Args>
  static std::string Format(std::string_view format, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
      return FormatArgs(format, {});
    } else {
      const Arg list[] = {Arg(args)...};
      return FormatArgs(format, std::span<const Arg>(list, sizeof...(Args)));
    }
  }
  static std::string FormatArgs(std::string_view format, std::span<const Arg> args);

  /// One value in a format spec:
  /// - "" (or "G", "R"): the default text — text as is, integers in decimal, floats and
  ///   doubles by FloatToText / DoubleToText, bools "True" / "False".
  /// - "Fn": fixed point with n decimals (n omitted: 2), as ToFixed.
  /// - "Nn": like "Fn" with "," between groups of three integer digits.
  /// - "Dn": integers only, at least n digits, zero padded ("D3" of 7 is "007").
  /// - "Xn" / "xn": integers only, hexadecimal upper / lower case, at least n digits.
  /// - custom patterns of '0', '#', '.' and ',': "0" (integer), "00" (at least two integer
  ///   digits), "0.0", "0.##", "#,##0"; '0' is a required digit, '#' an optional one.
  /// Floats round as ToFixed. An unsupported spec (or "D"/"X" of a non-integer) logs one
  /// "[Text]" warning and gives the default text.
  static std::string FormatValue(const Arg& value, std::string_view spec);

  /// Fixed-point text with `decimals` digits after the point (0..100, clamped). Rounds the
  /// exact binary value of the number, halves away from zero (0.25 → "0.3", 2.5 → "3",
  /// 12.345f → "12.3"); a result that rounds to zero never carries a sign (−0.04 → "0.0").
  /// NaN gives "NaN", infinities "Infinity" / "-Infinity".
  static std::string ToFixed(double value, int decimals);

  /// Plain text of a float for log lines: the shortest text that reads back as the same
  /// float (0.9f → "0.9", 1 → "1", 100 → "100"), in fixed notation when the decimal
  /// exponent is in −4..14 (0.0001 ≤ |x| < 1e15, as the shortest digits read); outside that
  /// (very small or very large numbers only), scientific with
  /// an upper-case E and at least two exponent digits ("1E-07", "2.5E+20"). Zero of
  /// either sign is "0"; NaN "NaN"; infinities "Infinity" / "-Infinity".
  static std::string FloatToText(float value);
  /// The same rules for a double, with double precision (50 → "50", 2.5 → "2.5").
  static std::string DoubleToText(double value);

  /// Nearest integer value, halves to even (12.5 → 12, 37.5 → 38, −0.5 → −0).
  static double RoundHalfEven(double value);
  /// RoundHalfEven converted with the game's cast rules (NaN → 0, out of int32 range →
  /// INT32_MIN).
  static std::int32_t RoundHalfEvenToInt(double value);
  /// Integer percentage of a 0..1 progress: progress × 100 in single precision, rounded
  /// halves to even (0.125 → 12, 0.375 → 38).
  static std::int32_t PercentHalfEven(float progress);
  /// The value rounded to `decimals` (0..15) decimal places, halves to even on the double
  /// product value × 10^decimals (0.125f, 2 → 0.12f; 0.375f, 2 → 0.38f).
  static float RoundToDecimalsHalfEven(float value, int decimals);

  /// True for the Unicode white space characters: U+0009–U+000D, U+0020, U+0085, U+00A0,
  /// U+1680, U+2000–U+200A, U+2028, U+2029, U+202F, U+205F, U+3000. U+200B and U+FEFF
  /// are not white space.
  static bool IsWhiteSpace(char32_t c);
  /// The text without white space (IsWhiteSpace) at either end. Invalid UTF-8 is never
  /// trimmed; the inner text is returned byte for byte.
  static std::string Trim(std::string_view text);
  /// Number of UTF-16 code units of the text (2 for characters above U+FFFF). Each byte of
  /// invalid UTF-8 counts as one unit (it reads as U+FFFD).
  static int Utf16Length(std::string_view text);
  /// UTF-16 code units of UTF-8 text; each invalid byte becomes U+FFFD.
  static std::u16string ToUtf16(std::string_view text);
  /// UTF-8 text of UTF-16 code units; an unpaired surrogate becomes U+FFFD.
  static std::string FromUtf16(std::u16string_view units);
  /// The `count` UTF-16 code units from `start`, clamped to the text (a negative start or
  /// count counts as 0). A surrogate pair cut in half gives U+FFFD for the half.
  static std::string Substring16(std::string_view text, int start, int count);

  /// "yyyyMMdd_HHmmss" of the broken-down time (e.g. 20240131_235959).
  static std::string FormatTimeStamp(const std::tm& time);
  /// "yyyyMMdd_HHmmss" of a time point in the local time zone.
  static std::string FormatTimeStamp(std::chrono::system_clock::time_point time);
  /// A time point broken down in the local time zone.
  static std::tm LocalTime(std::chrono::system_clock::time_point time);
  /// The current local time.
  static std::tm LocalNow();
};

}  // namespace dj
