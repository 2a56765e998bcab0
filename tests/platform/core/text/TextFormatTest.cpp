// TextFormat: composite formats, numeric specs and their midpoint rules, half-to-even
// rounding of shown values, and the plain text of numbers in log lines.
#include "platform/core/text/TextFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/Log.h"

namespace dj {
namespace {

// Checks how values become text: composite formats with placeholders, fixed decimals, numeric
// specs, percentages and the plain text of floats and doubles. Two midpoint rules are kept apart:
// ToFixed and the format specs round halves away from zero, while the HalfEven functions round
// them to the even neighbour. Malformed formats and unsupported specs still return text and log a
// warning, which the tests count with a LogCapture made before the call.
TEST(TextFormat, CompositeFormatsReplaceIndexedPlaceholders) {
  std::string name = "Police Car";
  EXPECT_EQ(TextFormat::Format("{0:00}:{1:00}", 1, 15), "01:15");
  EXPECT_EQ(TextFormat::Format("{0} {1} {2} {3}", "a", 2, 2.5f, 0.1), "a 2 2.5 0.1");
  EXPECT_EQ(TextFormat::Format("{1}{0}{1}", "a", 'b'), "bab");
  // Doubled braces stand for literal ones, so the triple brace is a literal brace followed by the
  // start of a placeholder.
  EXPECT_EQ(TextFormat::Format("{{{0}}} {{x}}", 5), "{5} {x}");
  // A positive width pads on the left and a negative one on the right. The width applies after the
  // spec: F1 gives 3.1, then three spaces fill it to 6.
  EXPECT_EQ(TextFormat::Format("[{0,5}|{0,-5}|{1,6:F1}]", 42, 3.14159), "[   42|42   |   3.1]");
  EXPECT_EQ(TextFormat::Format("ZVK_Recorder: Saved recording with {0} frames.", 120),
            "ZVK_Recorder: Saved recording with 120 frames.");
  EXPECT_EQ(TextFormat::Format("❌ Not enough coins for {0}!\nNeed ₹{1}, You have ₹{2}", name, 5000, 120u),
            "❌ Not enough coins for Police Car!\nNeed ₹5000, You have ₹120");
  EXPECT_EQ(TextFormat::Format("{0} {1} {2}", true, 50.0, -7LL), "True 50 -7");
  EXPECT_EQ(TextFormat::Format("no placeholders"), "no placeholders");
}

TEST(TextFormat, TimerTextTruncatesMinutesAndSeconds) {
  struct Case {
    float seconds;
    const char* text;
  };
  // 75.9 gives 1 minute and 15.9 seconds, cut to 01:15, and 59.99 stays at 00:59 instead of
  // rounding up to a 60. The 00 spec is a minimum width, so 6000 seconds shows all three digits of
  // 100 minutes.
  const Case cases[] = {{75.9f, "01:15"}, {0.5f, "00:00"}, {59.99f, "00:59"}, {600, "10:00"}, {3599.99f, "59:59"}, {6000, "100:00"}};
  for (const auto& c : cases) {
    int minutes = static_cast<int>(c.seconds / 60);
    int seconds = static_cast<int>(std::fmod(c.seconds, 60.0f));
    EXPECT_EQ(TextFormat::Format("{0:00}:{1:00}", minutes, seconds), c.text) << c.seconds;
  }
}

TEST(TextFormat, BadFormatStringsKeepTheirTextAndWarnOnce) {
  struct Case {
    const char* format;
    const char* text;
  };
  const Case cases[] = {{"a{2}b", "a{2}b"}, {"a{0", "a{0"}, {"a}b", "a}b"}, {"{x}", "{x}"}, {"{-1}", "{-1}"}, {"{0,}", "{0,}"}};
  for (const auto& c : cases) {
    // A new capture for each case makes the count of 1 apply to that format alone.
    LogCapture log;
    EXPECT_EQ(TextFormat::Format(c.format, 1), c.text) << c.format;
    EXPECT_EQ(log.Count(Log::Level::Warning), 1) << c.format;
  }
}

TEST(TextFormat, ToFixedRoundsTheExactValueHalvesAwayFromZero) {
  struct Case {
    double value;
    int decimals;
    const char* text;
  };
  // Halves are judged on the stored binary value: 0.25 and 2.5 are exact ties and move away from
  // zero, while 1.005 is stored just below its tie and goes down. A carry may add a digit, as in
  // 9.96 to 10.0, and a negative value that rounds to zero loses its sign.
  const Case cases[] = {
      {12.345f, 1, "12.3"},
      {12.345f, 2, "12.35"},   // the float is 12.3450002670…
      {0.25, 1, "0.3"},
      {2.5, 0, "3"},
      {-2.5, 0, "-3"},
      {0.5, 0, "1"},
      {-0.04, 1, "0.0"},       // never "-0.0"
      {-0.0, 0, "0"},
      {-0.4, 0, "0"},
      {0.35f, 1, "0.3"},       // the float is 0.3499999940…
      {1.005, 2, "1.00"},      // the double is 1.00499999999999989…
      {0.05, 1, "0.1"},        // the double is 0.05000000000000000277…
      {9.96, 1, "10.0"},
      {999.5, 0, "1000"},
      {7, 3, "7.000"},
      {123456789.0, 2, "123456789.00"},
      {1e20f, 0, "100000002004087734272"},
      {-1e-300, 3, "0.000"},
      {std::numeric_limits<double>::quiet_NaN(), 1, "NaN"},
      {-std::numeric_limits<double>::infinity(), 1, "-Infinity"},
  };
  for (const auto& c : cases) EXPECT_EQ(TextFormat::ToFixed(c.value, c.decimals), c.text) << c.value << " F" << c.decimals;
}

TEST(TextFormat, FormatSpecs) {
  struct Case {
    const char* format;
    TextFormat::Arg arg;
    const char* text;
  };
  // Zero padding counts digits and not the sign, so -7 with D3 is -007. Grouping follows rounding,
  // so 999.5 with N0 becomes 1,000. An optional # place disappears when it is zero: 2.0 gives 2
  // with 0.## but 2.0 with 0.0#. Text arguments ignore a numeric spec.
  const Case cases[] = {
      {"{0:F1}", 12.345f, "12.3"}, {"{0:F1}", 5, "5.0"},       {"{0:F0}", 0.5f, "1"},
      {"{0:F}", 2.0, "2.00"},      {"{0:f2}", -1.125, "-1.13"}, {"{0:0}", 2.5f, "3"},
      {"{0:0}", -0.4f, "0"},       {"{0:0}", 1234, "1234"},    {"{0:00}", 5, "05"},
      {"{0:00}", 7.5f, "08"},      {"{0:00}", 123, "123"},     {"{0:00}", -3, "-03"},
      {"{0:D3}", 7, "007"},        {"{0:D3}", -7, "-007"},     {"{0:D}", 42u, "42"},
      {"{0:N0}", 1234567, "1,234,567"}, {"{0:N2}", 1234.5, "1,234.50"}, {"{0:N0}", 999.5, "1,000"},
      {"{0:0.0}", 2.25, "2.3"},    {"{0:0.##}", 1.5, "1.5"},   {"{0:0.##}", 2.0f, "2"},
      {"{0:0.0#}", 2.0f, "2.0"},   {"{0:#,##0}", 1234, "1,234"}, {"{0:X}", 255, "FF"},
      {"{0:x4}", 255, "00ff"},     {"{0:F1}", "text", "text"},  {"{0:G}", 0.9f, "0.9"},
      {"{0:F1}", std::numeric_limits<float>::infinity(), "Infinity"},
  };
  for (const auto& c : cases) {
    // FormatArgs takes a span, so the single Arg is passed as a span of length one.
    EXPECT_EQ(TextFormat::FormatArgs(c.format, std::span<const TextFormat::Arg>(&c.arg, 1)), c.text) << c.format;
  }
}

TEST(TextFormat, UnsupportedSpecGivesDefaultTextAndWarns) {
  LogCapture log;
  EXPECT_EQ(TextFormat::Format("{0:Q}", 12), "12");
  EXPECT_EQ(TextFormat::Format("{0:D2}", 1.5f), "1.5");  // D is for integers only
  EXPECT_EQ(TextFormat::Format("{0:0 m}", 3.0), "3");
  // One warning for each of the three calls above; each falls back to the plain text of its
  // number.
  EXPECT_EQ(log.Count(Log::Level::Warning), 3);
}

TEST(TextFormat, PercentRoundsHalvesToEven) {
  struct Case {
    float progress;
    int percent;
  };
  // The odd eighths are exact in binary, so they give true ties: 0.125 becomes 12.5 and goes down
  // to 12, while 0.375 becomes 37.5 and goes up to 38.
  const Case cases[] = {{0.125f, 12}, {0.375f, 38}, {0.625f, 62}, {0.875f, 88},
                        {0, 0},       {1, 100},     {0.5f, 50},   {0.999f, 100}};
  for (const auto& c : cases) EXPECT_EQ(TextFormat::PercentHalfEven(c.progress), c.percent) << c.progress;
  EXPECT_EQ(TextFormat::RoundHalfEven(12.5), 12.0);
  EXPECT_EQ(TextFormat::RoundHalfEven(13.5), 14.0);
  EXPECT_EQ(TextFormat::RoundHalfEven(-12.5), -12.0);
  EXPECT_EQ(TextFormat::RoundHalfEven(12.4999), 12.0);
  // Converting NaN to an int is undefined in C++, so it needs a defined result of its own, 0.
  EXPECT_EQ(TextFormat::RoundHalfEvenToInt(std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST(TextFormat, RoundsToTheEvenHundredth) {
  struct Case {
    float value, rounded;
  };
  const Case cases[] = {
      {0.125f, 0.12f}, {0.375f, 0.38f}, {-0.125f, -0.12f}, {0.5f, 0.5f}, {1.0f, 1.0f},
      {0.135f, 0.14f},  // the float is 0.13500000536…: above the tie
      {0.145f, 0.14f},  // the float is 0.14499999582…: below the tie
      {0.333333f, 0.33f}, {-0.6667f, -0.67f},
  };
  // The value is rounded at the second decimal: 0.125 is 12.5 hundredths, a tie that goes to the
  // even 12 and gives 0.12.
  for (const auto& c : cases) EXPECT_EQ(TextFormat::RoundToDecimalsHalfEven(c.value, 2), c.rounded) << c.value;
  EXPECT_EQ(TextFormat::RoundToDecimalsHalfEven(2.5f, 0), 2.0f);
}

TEST(TextFormat, PlainNumberTextIsShortestRoundTrip) {
  struct FloatCase {
    float value;
    const char* text;
  };
  // The text has just enough digits to read back as the same float, so a third needs eight. Small
  // values change to exponent form between 0.0001 and 0.00001, and the exponent has at least two
  // digits. Negative zero prints without its sign.
  const FloatCase floats[] = {
      {0.9f, "0.9"},     {1, "1"},           {100, "100"},          {0.1f, "0.1"},
      {-2.5f, "-2.5"},   {123456.7f, "123456.7"}, {16777216.0f, "16777216"}, {1e14f, "100000000000000"},
      {0.0001f, "0.0001"}, {0.00001f, "1E-05"}, {1e-7f, "1E-07"},       {2.5e20f, "2.5E+20"},
      {-0.0f, "0"},      {std::numeric_limits<float>::quiet_NaN(), "NaN"},
      {std::numeric_limits<float>::infinity(), "Infinity"}, {1.0f / 3.0f, "0.33333334"},
  };
  for (const auto& c : floats) EXPECT_EQ(TextFormat::FloatToText(c.value), c.text) << c.text;

  struct DoubleCase {
    double value;
    const char* text;
  };
  // Doubles need more digits than floats, 16 for a third. 123456789012345 is still written out,
  // while 1e15 already takes an exponent.
  const DoubleCase doubles[] = {{50, "50"}, {2.5, "2.5"}, {0.1, "0.1"}, {1.0 / 3.0, "0.3333333333333333"},
                                {123456789012345.0, "123456789012345"}, {1e15, "1E+15"}, {-1e-300, "-1E-300"}};
  for (const auto& c : doubles) EXPECT_EQ(TextFormat::DoubleToText(c.value), c.text) << c.text;

  // The value must be formatted as a float: widened to double first, 0.45f would show as about
  // 0.44999998807907.
  EXPECT_EQ("Progress: " + TextFormat::FloatToText(0.9f) + " | Bar: " + TextFormat::FloatToText(0.45f),
            "Progress: 0.9 | Bar: 0.45");
}

}  // namespace
}  // namespace dj
