// TextFormat: composite formats, number text and rounding, Unicode trimming, UTF-16
// code-unit views and time stamps.
#include "platform/core/text/TextFormat.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/core/Log.h"
#include "platform/core/math/Mathf.h"

namespace dj {

namespace {

// Turns numbers, text and times into display strings, and converts between UTF-8 and UTF-16.
// FormatArgs walks a format string and hands each placeholder to FormatValue, which picks a
// renderer by the argument's kind and the spec. Fixed, grouped and custom numbers share one path:
// the value becomes a Decimal of digit strings, rounding works on those digits, and Render applies
// sign, padding and separators. Default number text goes through ShortestText instead. The Unicode
// helpers all step through text with Decode, so they agree on what counts as one character. No
// state is kept between calls.
constexpr int kMaxDecimals = 100;

// ---- Decimal digits -------------------------------------------------------------------

/// A number as sign and decimal digit strings (no leading zeros in `whole` but "0").
struct Decimal {
  bool negative = false;
  // Integer digits, most significant first. Render strips and re-pads them, so the "0" for values
  // below one is not final output.
  std::string whole;
  // Holds as many digits as were asked for, zeros included. Render relies on those zeros when it
  // trims down to the required minimum.
  std::string fraction;
};

/// Number of decimal digits after the point in the exact expansion of `a` (finite, ≥ 0).
int ExactFractionDigits(double a) {
  if (a == 0) return 0;
  int e = 0;
  double m = std::frexp(a, &e);  // a = m · 2^e, m in [0.5, 1)
  // Scaling by 2^53 makes the whole significand an integer, since a double carries at most 53
  // significant bits.
  auto mantissa = static_cast<std::uint64_t>(std::ldexp(m, 53));
  // Position of the lowest set bit as a power of two. For 0.375, m is 0.75 and e is -1, the
  // mantissa is 3 · 2^51, so the result is -1 - 53 + 51 = -3.
  int lowestBit = e - 53 + std::countr_zero(mantissa);
  // A lowest bit of 2^-k needs exactly k decimal digits, so 0.375 gives 3. A value without bits
  // below one needs none.
  return lowestBit < 0 ? -lowestBit : 0;
}

/// Adds one unit in the last place of the digit string; returns true on a carry out.
bool Increment(std::string& digits) {
  // Works from the last digit: each 9 turns to 0 and passes the carry on, the first other digit
  // absorbs it. "199" becomes "200".
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it != '9') {
      ++*it;
      return false;
    }
    *it = '0';
  }
  // Reached for a string of nines, now all zeros, and for an empty string. The empty case lets a
  // value with no fraction digits carry straight into its integer part.
  return true;
}

/// `value` (finite) with `decimals` fraction digits, halves away from zero on the exact
/// binary value.
Decimal RoundDecimal(double value, int decimals) {
  Decimal d;
  // signbit also reports negative zero. Render drops the sign later when all digits are zero.
  d.negative = std::signbit(value);
  double a = std::abs(value);
  // Printing at least the exact digits keeps to_chars from rounding by its own rule first. Taking
  // the larger count also pads short expansions, so `fraction` gets its full length.
  int precision = std::max(ExactFractionDigits(a), decimals);
  // 309 integer digits at most, a point, and the exact fraction (at most 1074 digits).
  std::array<char, 1500> buf;
  auto res = std::to_chars(buf.data(), buf.data() + buf.size(), a, std::chars_format::fixed, precision);
  std::string_view text(buf.data(), static_cast<std::size_t>(res.ptr - buf.data()));
  // With precision 0 there is no point in the text. That happens only when `decimals` is 0 too, so
  // an empty `exact` is enough.
  std::size_t point = text.find('.');
  d.whole = std::string(text.substr(0, point));
  std::string_view exact = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  d.fraction = std::string(exact.substr(0, static_cast<std::size_t>(decimals)));
  // The expansion is exact, so a first dropped digit of 5 or more means "at least half".
  bool roundUp = exact.size() > static_cast<std::size_t>(decimals) && exact[static_cast<std::size_t>(decimals)] >= '5';
  // The order of the && chain is the carry path: fraction, then integer part, then a new leading
  // 1. For 9.75 with 0 decimals the empty fraction carries, "9" becomes "0" and carries, and the
  // result is "10".
  if (roundUp && Increment(d.fraction) && Increment(d.whole)) d.whole.insert(d.whole.begin(), '1');
  return d;
}

// Integers bypass double so that 64-bit values above 2^53 keep every digit. The zero fraction
// gives Render the same shape as a rounded float.
Decimal IntegerDecimal(bool negative, std::uint64_t magnitude, int decimals) {
  Decimal d;
  d.negative = negative;
  d.whole = std::to_string(magnitude);
  d.fraction.assign(static_cast<std::size_t>(decimals), '0');
  return d;
}

// Tests the digits after rounding, not the original value, so -0.04 at one decimal counts as zero.
// An empty digit string counts as zero as well.
bool IsZero(const Decimal& d) {
  auto zero = [](const std::string& s) { return std::all_of(s.begin(), s.end(), [](char c) { return c == '0'; }); };
  return zero(d.whole) && zero(d.fraction);
}

// A comma goes before a digit when the count of digits from there to the end is a multiple of
// three. "1234567" gets them at i = 1 and i = 4, giving "1,234,567"; the i > 0 test stops a
// leading comma on "123456".
std::string Group(const std::string& whole) {
  std::string out;
  int n = static_cast<int>(whole.size());
  for (int i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out += ',';
    out += whole[static_cast<std::size_t>(i)];
  }
  return out;
}

/// Renders the digits: at least `minWhole` integer digits (0 allows an empty integer part
/// for a value below one), optional grouping, trailing fraction zeros beyond `minFraction`
/// dropped. A value whose digits are all zero has no sign.
std::string Render(Decimal d, int minWhole, bool grouping, int minFraction) {
  std::string whole = d.whole;
  // Leading zeros go first so that only `minWhole` decides how many appear. With a minimum of 0, a
  // value of 0.5 renders as ".5".
  std::size_t firstNonZero = whole.find_first_not_of('0');
  whole = firstNonZero == std::string::npos ? std::string() : whole.substr(firstNonZero);
  if (static_cast<int>(whole.size()) < minWhole) whole.insert(0, static_cast<std::size_t>(minWhole) - whole.size(), '0');
  while (static_cast<int>(d.fraction.size()) > minFraction && d.fraction.back() == '0') d.fraction.pop_back();
  std::string out;
  if (d.negative && !IsZero(d)) out += '-';
  // Grouping follows the padding, so padded zeros are grouped too: 7 under "0,000" gives "0,007".
  out += grouping ? Group(whole) : whole;
  if (!d.fraction.empty()) {
    out += '.';
    out += d.fraction;
  }
  return out;
}

// Shared by the default, fixed and spec paths, so non-finite values read the same in each. NaN is
// tested first because it compares false with 0.
std::string NonFinite(double v) {
  if (std::isnan(v)) return "NaN";
  return v < 0 ? "-Infinity" : "Infinity";
}

// The template type matters: to_chars finds the shortest digits that identify a value of that
// type. Passing 0.9f as a double would expose the float's error instead of giving "0.9".
template <class T>
std::string ShortestText(T value) {
  if (!std::isfinite(value)) return NonFinite(value);
  // Equality holds for negative zero too, so no sign is printed.
  if (value == 0) return "0";
  std::array<char, 64> buf;
  auto sci = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::scientific);
  std::string_view s(buf.data(), static_cast<std::size_t>(sci.ptr - buf.data()));
  std::size_t e = s.find('e');
  int exponent = 0;
  // from_chars rejects a leading '+', so it is skipped, while a '-' is left in place to be parsed.
  std::from_chars(s.data() + e + (s[e + 1] == '+' ? 2 : 1), s.data() + s.size(), exponent);
  if (exponent > -5 && exponent < 15) {
    // Fixed notation from the shortest digits themselves: fixed-format to_chars would print
    // every integer digit of the exact value (1e14f as 100000000376832).
    bool negative = s[0] == '-';
    std::string digits;
    for (char c : s.substr(negative ? 1 : 0, e - (negative ? 1 : 0)))
      if (c != '.') digits += c;
    std::string out = negative ? "-" : "";
    // 1.5e-03 has digits "15" and exponent -3: "0." plus two zeros plus the digits gives "0.0015".
    if (exponent < 0) {
      out += "0.";
      out.append(static_cast<std::size_t>(-exponent - 1), '0');
      out += digits;
    } else if (digits.size() <= static_cast<std::size_t>(exponent) + 1) {
      // All digits lie left of the point, and zeros fill the remaining places. 1.5e+03 has digits
      // "15" and needs four places, so two zeros give "1500".
      out += digits;
      out.append(static_cast<std::size_t>(exponent) + 1 - digits.size(), '0');
    } else {
      // The point falls inside the digits, after exponent + 1 of them: 1.2345e+02 becomes
      // "123.45".
      out += digits.substr(0, static_cast<std::size_t>(exponent) + 1);
      out += '.';
      out += digits.substr(static_cast<std::size_t>(exponent) + 1);
    }
    return out;
  }
  std::string out(s.substr(0, e));
  out += 'E';
  out += exponent < 0 ? '-' : '+';
  int mag = exponent < 0 ? -exponent : exponent;
  // Pads the exponent to two digits, so 1e-7 reads "1E-07"; three-digit exponents pass unchanged.
  if (mag < 10) out += '0';
  out += std::to_string(mag);
  return out;
}

// ---- Format specs ----------------------------------------------------------------------

void Warn(const std::string& message) { Log::Warning("Text", message); }

// The fallback for empty, general and unsupported specs, with each kind read through its own
// accessor.
std::string DefaultText(const TextFormat::Arg& v) {
  using K = TextFormat::Arg::Kind;
  switch (v.kind()) {
    case K::Text: return std::string(v.text());
    case K::Int: return std::to_string(v.intValue());
    case K::UInt: return std::to_string(v.uintValue());
    // Narrowing back to float is lossless here and selects the float's shortest digits rather than
    // the longer ones of its double form.
    case K::Float: return TextFormat::FloatToText(static_cast<float>(v.doubleValue()));
    case K::Double: return TextFormat::DoubleToText(v.doubleValue());
    case K::Bool: return v.intValue() ? "True" : "False";
  }
  return {};
}

// Bool is excluded although it is also stored in the signed integer field.
bool IsInteger(const TextFormat::Arg& v) {
  return v.kind() == TextFormat::Arg::Kind::Int || v.kind() == TextFormat::Arg::Kind::UInt;
}

/// The value as digits with `decimals` fraction digits (integers exact, floats rounded).
Decimal ToDecimal(const TextFormat::Arg& v, int decimals) {
  if (v.kind() == TextFormat::Arg::Kind::Int) {
    std::int64_t i = v.intValue();
    // Negating in unsigned arithmetic keeps INT64_MIN defined: its magnitude, 9223372036854775808,
    // does not fit the signed type.
    std::uint64_t mag = i < 0 ? 0 - static_cast<std::uint64_t>(i) : static_cast<std::uint64_t>(i);
    return IntegerDecimal(i < 0, mag, decimals);
  }
  if (v.kind() == TextFormat::Arg::Kind::UInt) return IntegerDecimal(false, v.uintValue(), decimals);
  return RoundDecimal(v.doubleValue(), decimals);
}

// Callers return this result directly, so a bad spec costs a warning but the value still appears.
std::string Unsupported(const TextFormat::Arg& v, std::string_view spec) {
  Warn("Unsupported format specifier '" + std::string(spec) + "'");
  return DefaultText(v);
}

/// "0", "00", "0.0#", "#,##0": returns false when the spec has any other character.
bool FormatCustom(const TextFormat::Arg& v, std::string_view spec, std::string& out) {
  // Any other character rejects the spec before `out` is touched, leaving the caller to report it.
  if (spec.find_first_not_of("0#.,") != std::string_view::npos) return false;
  std::size_t point = spec.find('.');
  std::string_view wholeSpec = spec.substr(0, point);
  std::string_view fracSpec = point == std::string_view::npos ? std::string_view() : spec.substr(point + 1);
  if (fracSpec.find('.') != std::string_view::npos) return false;
  // Only '0' forces an integer digit. "#,##0" therefore has a minimum of 1 with grouping on, and
  // 1234 gives "1,234".
  int minWhole = static_cast<int>(std::count(wholeSpec.begin(), wholeSpec.end(), '0'));
  bool grouping = wholeSpec.find(',') != std::string_view::npos;
  int decimals = static_cast<int>(std::count_if(fracSpec.begin(), fracSpec.end(), [](char c) { return c == '0' || c == '#'; }));
  // Required fraction digits: the '0's up to the last one.
  std::size_t lastZero = fracSpec.rfind('0');
  // A '#' before the last '0' counts as required, since the later digit cannot be shown without
  // it. "0.0#" requires 1 of 2 digits, so 1.5 stays "1.5", while "0.#0" requires both.
  int minFraction = lastZero == std::string_view::npos
                        ? 0
                        : static_cast<int>(std::count_if(fracSpec.begin(), fracSpec.begin() + static_cast<std::ptrdiff_t>(lastZero) + 1,
                                                         [](char c) { return c == '0' || c == '#'; }));
  decimals = std::min(decimals, kMaxDecimals);
  out = Render(ToDecimal(v, decimals), minWhole, grouping, minFraction);
  return true;
}

// A `minDigits` of -1, meaning no width was given, adds no padding. 255 with at least four digits
// gives "00FF" in upper case.
std::string Hex(std::uint64_t bits, bool upper, int minDigits) {
  std::array<char, 32> buf;
  auto res = std::to_chars(buf.data(), buf.data() + buf.size(), bits, 16);
  std::string s(buf.data(), res.ptr);
  if (upper) std::transform(s.begin(), s.end(), s.begin(), [](char c) { return c >= 'a' && c <= 'f' ? static_cast<char>(c - 32) : c; });
  if (static_cast<int>(s.size()) < minDigits) s.insert(0, static_cast<std::size_t>(minDigits) - s.size(), '0');
  return s;
}

// ---- UTF-8 -----------------------------------------------------------------------------

constexpr char32_t kReplacement = 0xFFFD;

/// Decodes the character at `i`; returns its byte length (1 for an invalid byte, which
/// reads as U+FFFD with `valid` false).
std::size_t Decode(std::string_view s, std::size_t i, char32_t& cp, bool& valid) {
  // The cast to unsigned char keeps bytes from 0x80 up from turning negative in the mask tests.
  // The caller must pass an `i` inside the text.
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char b0 = byte(i);
  valid = true;
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  }
  std::size_t len;
  char32_t min;
  // The lead byte sets the length, the first payload bits and the smallest code point that needs
  // this length. For E2 82 AC, cp starts at 2, then becomes 0x82 and finally 0x20AC.
  if ((b0 & 0xE0) == 0xC0) { len = 2; cp = b0 & 0x1F; min = 0x80; }
  else if ((b0 & 0xF0) == 0xE0) { len = 3; cp = b0 & 0x0F; min = 0x800; }
  else if ((b0 & 0xF8) == 0xF0) { len = 4; cp = b0 & 0x07; min = 0x10000; }
  else { len = 0; min = 0; }
  // A stray continuation byte or a sequence running past the end stops here, before any byte
  // beyond the text is read.
  if (len == 0 || i + len > s.size()) {
    valid = false;
    cp = kReplacement;
    return 1;
  }
  for (std::size_t k = 1; k < len; ++k) {
    unsigned char b = byte(i + k);
    if ((b & 0xC0) != 0x80) {
      valid = false;
      cp = kReplacement;
      // Consuming just one byte lets decoding resume at the next, so an ASCII letter after a
      // broken sequence survives. It also guarantees that loops over the text advance.
      return 1;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  // Rejects overlong forms such as C0 80, which decodes to 0 though two bytes need at least 0x80,
  // as well as values above the Unicode range and UTF-16 surrogates.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    valid = false;
    cp = kReplacement;
    return 1;
  }
  return len;
}

// The inverse of Decode, without its checks: the caller must pass a valid code point, with
// surrogates already replaced.
void Encode(char32_t cp, std::string& out) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

// ---- Composite format ------------------------------------------------------------------

std::string TextFormat::FormatArgs(std::string_view format, std::span<const Arg> args) {
  std::string out;
  out.reserve(format.size() + 16);
  std::size_t i = 0;
  const std::size_t n = format.size();
  while (i < n) {
    char c = format[i];
    // Closing braces are handled here only outside placeholders; one that ends a placeholder is
    // skipped by moving `i` past `close`.
    if (c == '}') {
      if (i + 1 < n && format[i + 1] == '}') {
        out += '}';
        i += 2;
      } else {
        Warn("Lone '}' in format string '" + std::string(format) + "'");
        out += '}';
        ++i;
      }
      continue;
    }
    if (c != '{') {
      out += c;
      ++i;
      continue;
    }
    if (i + 1 < n && format[i + 1] == '{') {
      out += '{';
      i += 2;
      continue;
    }
    // Placeholder: {index[,alignment][:spec]}
    std::size_t close = format.find('}', i);
    // Without a closing brace the item runs to the end of the format, which keeps the splitting
    // below within bounds until that case is handled.
    std::string_view item = close == std::string_view::npos ? format.substr(i + 1) : format.substr(i + 1, close - i - 1);
    std::size_t colon = item.find(':');
    std::string_view head = item.substr(0, colon);
    std::string_view spec = colon == std::string_view::npos ? std::string_view() : item.substr(colon + 1);
    // The comma is looked for only before the colon, so the one in "{0:#,##0}" belongs to the spec
    // and is not an alignment.
    std::size_t comma = head.find(',');
    std::string_view indexText = head.substr(0, comma);
    std::string_view alignText = comma == std::string_view::npos ? std::string_view() : head.substr(comma + 1);
    while (!indexText.empty() && indexText.back() == ' ') indexText.remove_suffix(1);
    while (!alignText.empty() && alignText.front() == ' ') alignText.remove_prefix(1);
    if (close == std::string_view::npos) {
      Warn("Unclosed placeholder in format string '" + std::string(format) + "'");
      // The rest is copied unchanged and parsing ends, because no later text can close this
      // placeholder.
      out.append(format.substr(i));
      break;
    }
    std::size_t index = 0;
    int align = 0;
    bool ok = !indexText.empty();
    if (ok) {
      auto r = std::from_chars(indexText.data(), indexText.data() + indexText.size(), index);
      // The number must use up the whole text, so "{0x}" is malformed rather than read as index 0.
      ok = r.ec == std::errc() && r.ptr == indexText.data() + indexText.size();
    }
    if (ok && comma != std::string_view::npos) {
      auto r = std::from_chars(alignText.data(), alignText.data() + alignText.size(), align);
      ok = r.ec == std::errc() && r.ptr == alignText.data() + alignText.size() && !alignText.empty();
    }
    if (!ok) {
      Warn("Malformed placeholder in format string '" + std::string(format) + "'");
      // The placeholder is copied with its braces, and scanning goes on after it, so one bad item
      // does not lose the rest of the message.
      out.append(format.substr(i, close - i + 1));
      i = close + 1;
      continue;
    }
    if (index >= args.size()) {
      Warn("Format index " + std::to_string(index) + " has no argument in '" + std::string(format) + "'");
      out.append(format.substr(i, close - i + 1));
      i = close + 1;
      continue;
    }
    std::string value = FormatValue(args[index], spec);
    // The sign only selects the side. Negating as long avoids overflow for the smallest int where
    // long is wider. For 42, an alignment of 5 puts three spaces before it and -5 puts them after.
    std::size_t width = static_cast<std::size_t>(align < 0 ? -static_cast<long>(align) : align);
    if (value.size() < width && align > 0) out.append(width - value.size(), ' ');
    out += value;
    if (value.size() < width && align < 0) out.append(width - value.size(), ' ');
    i = close + 1;
  }
  return out;
}

std::string TextFormat::FormatValue(const Arg& v, std::string_view spec) {
  // Text and bools ignore their spec without a warning, so the code below sees only numbers.
  if (spec.empty() || v.kind() == Arg::Kind::Text || v.kind() == Arg::Kind::Bool) return DefaultText(v);
  bool isFloat = v.kind() == Arg::Kind::Float || v.kind() == Arg::Kind::Double;
  // Has to come before any rounding, because RoundDecimal needs a finite value.
  if (isFloat && !std::isfinite(v.doubleValue())) return NonFinite(v.doubleValue());

  char letter = spec[0];
  // A standard spec is one ASCII letter and at most two digits. Anything else is tried as a custom
  // pattern, which refuses letters.
  bool standard = ((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z')) &&
                  spec.substr(1).find_first_not_of("0123456789") == std::string_view::npos && spec.size() <= 3;
  if (standard) {
    // -1 marks an omitted precision, which differs from an explicit 0: "F" gives two decimals,
    // "F0" none.
    int digits = -1;
    if (spec.size() > 1) std::from_chars(spec.data() + 1, spec.data() + spec.size(), digits);
    switch (letter) {
      case 'G': case 'g': case 'R': case 'r':
        return DefaultText(v);
      case 'F': case 'f': {
        int decimals = std::min(digits < 0 ? 2 : digits, kMaxDecimals);
        return Render(ToDecimal(v, decimals), 1, false, decimals);
      }
      case 'N': case 'n': {
        int decimals = std::min(digits < 0 ? 2 : digits, kMaxDecimals);
        return Render(ToDecimal(v, decimals), 1, true, decimals);
      }
      case 'D': case 'd':
        if (!IsInteger(v)) return Unsupported(v, spec);
        // A minimum of one digit makes zero print as "0" instead of empty text. Padding excludes
        // the sign, so "D3" of -7 is "-007".
        return Render(ToDecimal(v, 0), std::max(digits, 1), false, 0);
      case 'X': case 'x':
        if (!IsInteger(v)) return Unsupported(v, spec);
        // A signed value is shown as its 64-bit two's complement pattern, without a minus sign.
        return Hex(v.kind() == Arg::Kind::Int ? static_cast<std::uint64_t>(v.intValue()) : v.uintValue(),
                   letter == 'X', digits);
      default:
        return Unsupported(v, spec);
    }
  }
  std::string out;
  if (FormatCustom(v, spec, out)) return out;
  return Unsupported(v, spec);
}

// ---- Numbers ---------------------------------------------------------------------------

std::string TextFormat::ToFixed(double value, int decimals) {
  if (!std::isfinite(value)) return NonFinite(value);
  decimals = std::clamp(decimals, 0, kMaxDecimals);
  // Passing `decimals` as the minimum fraction too keeps trailing zeros, so 1.5 with 2 decimals
  // gives "1.50".
  return Render(RoundDecimal(value, decimals), 1, false, decimals);
}

std::string TextFormat::FloatToText(float value) { return ShortestText(value); }
std::string TextFormat::DoubleToText(double value) { return ShortestText(value); }

double TextFormat::RoundHalfEven(double value) {
  if (!std::isfinite(value)) return value;
  double lower = std::floor(value);
  double diff = value - lower;  // exact
  if (diff > 0.5) return lower + 1.0;
  if (diff < 0.5) return lower;
  // Exactly halfway: pick whichever neighbour is even. 12.5 has lower 12 and stays there, 37.5 has
  // lower 37 and goes to 38, and -2.5 has lower -3 and goes to -2.
  return std::fmod(lower, 2.0) == 0 ? lower : lower + 1.0;
}

std::int32_t TextFormat::RoundHalfEvenToInt(double value) { return Mathf::DoubleToInt32(RoundHalfEven(value)); }

std::int32_t TextFormat::PercentHalfEven(float progress) {
  // volatile forces the product to be stored as a float, which can change the answer: 0.015f times
  // 100 rounds to 1.5 and gives 2, while a double product stays just below 1.5 and would give 1.
  // The progress is not clamped.
  volatile float percent = progress * 100.0f;  // the product is single precision
  return RoundHalfEvenToInt(percent);
}

float TextFormat::RoundToDecimalsHalfEven(float value, int decimals) {
  static constexpr double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7,
                                      1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  // The clamp keeps the index within the table's 16 entries.
  double scale = kPow10[std::clamp(decimals, 0, 15)];
  double scaled = static_cast<double>(value) * scale;
  if (!std::isfinite(scaled) || std::abs(scaled) >= 4503599627370496.0) return value;  // 2^52: no fraction left
  return static_cast<float>(RoundHalfEven(scaled) / scale);
}

// ---- Unicode ---------------------------------------------------------------------------

bool TextFormat::IsWhiteSpace(char32_t c) {
  // Takes a decoded code point, not a byte: 0x85 and 0xA0 also occur as continuation bytes inside
  // other UTF-8 characters.
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
         c == 0x205F || c == 0x3000;
}

std::string TextFormat::Trim(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    char32_t cp;
    bool valid;
    std::size_t len = Decode(text, begin, cp, valid);
    // An invalid byte ends the trimming, so damaged text is kept as it was.
    if (!valid || !IsWhiteSpace(cp)) break;
    begin += len;
  }
  // The backward pass stops at `begin`, so text made up of white space alone gives an empty
  // string.
  std::size_t end = text.size();
  while (end > begin) {
    // Step back to the lead byte of the last character (at most 3 continuation bytes).
    std::size_t start = end - 1;
    while (start > begin && end - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    char32_t cp;
    bool valid;
    std::size_t len = Decode(text, start, cp, valid);
    // The decoded character must end exactly at `end`. In "x", space, stray 0x80, the step back
    // lands on the space, whose length of 1 falls short of the end, so the stray byte and the
    // space stay.
    if (!valid || start + len != end || !IsWhiteSpace(cp)) break;
    end = start;
  }
  return std::string(text.substr(begin, end - begin));
}

// Counts by the same rule as ToUtf16 without building the string, so both must change together to
// keep lengths and offsets consistent.
int TextFormat::Utf16Length(std::string_view text) {
  int units = 0;
  for (std::size_t i = 0; i < text.size();) {
    char32_t cp;
    bool valid;
    i += Decode(text, i, cp, valid);
    units += cp >= 0x10000 ? 2 : 1;
  }
  return units;
}

std::u16string TextFormat::ToUtf16(std::string_view text) {
  std::u16string out;
  // The byte count is an upper bound on the units: four bytes make at most two units, and an
  // invalid byte makes one.
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    char32_t cp;
    bool valid;
    i += Decode(text, i, cp, valid);
    if (cp >= 0x10000) {
      // The remaining 20 bits are split into two halves of ten. U+1F600 becomes 0xF600, giving
      // D83D and DE00.
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

std::string TextFormat::FromUtf16(std::u16string_view units) {
  std::string out;
  out.reserve(units.size());
  for (std::size_t i = 0; i < units.size(); ++i) {
    char32_t u = units[i];
    // A high surrogate counts only with a low one right after it; the bounds test comes first so
    // the last unit is never read past.
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      Encode(0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00), out);
      // Skips the low half, which would otherwise be read again as an unpaired surrogate.
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      Encode(kReplacement, out);
    } else {
      Encode(u, out);
    }
  }
  return out;
}

std::string TextFormat::Substring16(std::string_view text, int start, int count) {
  std::u16string units = ToUtf16(text);
  auto size = static_cast<long>(units.size());
  long from = std::clamp(static_cast<long>(start), 0L, size);
  // The count is limited to what remains after `from`, so start + count is never computed and
  // cannot overflow. Start 1 and count 10 on "abc" give "bc".
  long n = std::clamp(static_cast<long>(count), 0L, size - from);
  return FromUtf16(std::u16string_view(units).substr(static_cast<std::size_t>(from), static_cast<std::size_t>(n)));
}

// ---- Time stamps -----------------------------------------------------------------------

std::string TextFormat::FormatTimeStamp(const std::tm& t) {
  std::array<char, 64> buf;
  // tm counts years from 1900 and months from 0, hence the two offsets. Zero-padded fields make
  // four-digit-year stamps sort by time as plain text.
  std::snprintf(buf.data(), buf.size(), "%04d%02d%02d_%02d%02d%02d", t.tm_year + 1900, t.tm_mon + 1,
                t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
  return buf.data();
}

std::string TextFormat::FormatTimeStamp(std::chrono::system_clock::time_point time) {
  return FormatTimeStamp(LocalTime(time));
}

std::tm TextFormat::LocalTime(std::chrono::system_clock::time_point time) {
  std::time_t seconds = std::chrono::system_clock::to_time_t(time);
  std::tm out{};
  // localtime_r fills the caller's struct, whereas localtime returns shared storage that another
  // call may overwrite.
  localtime_r(&seconds, &out);
  return out;
}

std::tm TextFormat::LocalNow() { return LocalTime(std::chrono::system_clock::now()); }

}  // namespace dj
