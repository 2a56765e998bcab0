// TextFormat's Unicode helpers: white-space trimming, UTF-16 lengths, code-unit substrings,
// and the local time stamp.
#include <gtest/gtest.h>

#include "platform/core/text/TextFormat.h"

namespace dj {
namespace {

TEST(TextUnicode, TrimRemovesUnicodeWhiteSpaceAtBothEnds) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"  Ace  ", "Ace"},
      {"\t\n\v\f\r Ace \u00A0", "Ace"},
      {"\u2000\u2005\u200A Ace\u3000", "Ace"},
      {"\u0085\u1680\u2028\u2029\u202F\u205FAce", "Ace"},
      {"a b", "a b"},
      {"", ""},
      {" \u3000 ", ""},
      {"\uFEFFAce\uFEFF", "\uFEFFAce\uFEFF"},   // BOM / zero-width no-break space is kept
      {"\u200BAce", "\u200BAce"},               // zero-width space is not white space
      {" héllo wörld ", "héllo wörld"},
      {"\xF0\x9F\x98\x80 ", "\xF0\x9F\x98\x80"},  // emoji
      {"\xFF x \xFF", "\xFF x \xFF"},            // invalid bytes stop the trim
      {" \xE3\x80", "\xE3\x80"},                 // a cut U+3000 is not white space
  };
  for (const auto& c : cases) EXPECT_EQ(TextFormat::Trim(c.in), c.out) << c.in;
}

TEST(TextUnicode, Utf16LengthCountsCodeUnits) {
  struct Case {
    const char* text;
    int units;
  };
  const Case cases[] = {{"", 0}, {"Ace", 3}, {"é", 1}, {"€", 1}, {"\xF0\x9F\x98\x80", 2},
                        {"a\xF0\x9F\x98\x80z", 4}, {"\xFF", 1}, {"\xC0\xAF", 2}, {"DJ Master", 9}};
  for (const auto& c : cases) EXPECT_EQ(TextFormat::Utf16Length(c.text), c.units) << c.text;
}

TEST(TextUnicode, Utf16RoundTripAndLoneSurrogates) {
  std::string text = "Ñandú ₹ \xF0\x9F\x8E\xB5 ok";
  std::u16string units = TextFormat::ToUtf16(text);
  EXPECT_EQ(units.size(), static_cast<std::size_t>(TextFormat::Utf16Length(text)));
  EXPECT_EQ(TextFormat::FromUtf16(units), text);
  EXPECT_EQ(TextFormat::FromUtf16(u"a\xD83Dz"), "a\uFFFDz");
  EXPECT_EQ(TextFormat::FromUtf16(u"\xDE00"), "\uFFFD");
  EXPECT_EQ(TextFormat::ToUtf16("\xE0\x80\x80"), u"\uFFFD\uFFFD\uFFFD");  // overlong
}

TEST(TextUnicode, Substring16ClampsAndCutsByCodeUnits) {
  const std::string text = "a\xF0\x9F\x98\x80" "b";  // a, surrogate pair, b
  struct Case {
    int start, count;
    std::string out;
  };
  const Case cases[] = {{0, 1, "a"},
                        {1, 2, "\xF0\x9F\x98\x80"},
                        {0, 2, "a\uFFFD"},  // cuts the pair
                        {3, 5, "b"},
                        {-1, 1, "a"},
                        {10, 1, ""},
                        {0, -3, ""},
                        {0, 100, text}};
  for (const auto& c : cases) EXPECT_EQ(TextFormat::Substring16(text, c.start, c.count), c.out) << c.start << "," << c.count;

  // Typewriter: growing prefixes, one code unit at a time, end on the whole name.
  const std::string name = "Señor DJ";
  std::string shown;
  for (int k = 0; k <= TextFormat::Utf16Length(name); ++k) shown = TextFormat::Substring16(name, 0, k);
  EXPECT_EQ(shown, name);
  EXPECT_EQ(TextFormat::Substring16(name, 0, 3), "Señ");
}

TEST(TextUnicode, TimeStampIsYearMonthDayUnderscoreTime) {
  std::tm t{};
  t.tm_year = 2024 - 1900;
  t.tm_mon = 0;
  t.tm_mday = 31;
  t.tm_hour = 23;
  t.tm_min = 59;
  t.tm_sec = 59;
  EXPECT_EQ(TextFormat::FormatTimeStamp(t), "20240131_235959");
  t = std::tm{};
  t.tm_year = 2009 - 1900;
  t.tm_mon = 2;
  t.tm_mday = 5;
  t.tm_hour = 7;
  t.tm_min = 8;
  t.tm_sec = 9;
  t.tm_isdst = -1;
  EXPECT_EQ(TextFormat::FormatTimeStamp(t), "20090305_070809");
  // A time point reads back in local time.
  std::tm copy = t;
  auto point = std::chrono::system_clock::from_time_t(std::mktime(&copy));
  EXPECT_EQ(TextFormat::FormatTimeStamp(point), "20090305_070809");

  std::string now = TextFormat::FormatTimeStamp(TextFormat::LocalNow());
  ASSERT_EQ(now.size(), 15u);
  EXPECT_EQ(now[8], '_');
  EXPECT_GE(now.substr(0, 4), "2024");
}

}  // namespace
}  // namespace dj
