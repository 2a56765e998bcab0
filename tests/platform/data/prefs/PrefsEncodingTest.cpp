// PrefsEncoding: booleans as 1/0 and colours as 24-character Base64 float lists.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <limits>

#include "platform/data/prefs/PrefsEncoding.h"

namespace dj {
namespace {

// Writes booleans and colours through PrefsEncoding into a PrefsStore with no file, then reads
// them back. The store's own typed getters show what was really kept: an int of 1 or 0 for a
// boolean, and the text from EncodeColor for a colour. GetBool and GetColor return the caller's
// default when the key is absent or holds another type, but a stored int other than 1 reads as
// false.
TEST(PrefsEncoding, BoolIsTrueOnlyForTheInteger1) {
  PrefsStore store;
  PrefsEncoding::SetBool("TruckNOS", true, store);
  PrefsEncoding::SetBool("Truck_ABS", false, store);
  EXPECT_EQ(store.GetInt("TruckNOS"), 1);
  EXPECT_EQ(store.GetInt("Truck_ABS", -1), 0);
  struct Case {
    const char* what;
    std::function<void()> write;
    bool def;
    bool expect;
  };
  const Case cases[] = {
      {"absent, default true", [] {}, true, true},
      {"absent, default false", [] {}, false, false},
      {"stored 1", [&] { store.SetInt("B", 1); }, false, true},
      {"stored 0", [&] { store.SetInt("B", 0); }, true, false},
      {"stored 2 is not true", [&] { store.SetInt("B", 2); }, true, false},
      {"stored -1 is not true", [&] { store.SetInt("B", -1); }, true, false},
      {"float 1 is another type: default", [&] { store.SetFloat("B", 1.0f); }, false, false},
  };
  for (const Case& c : cases) {
    // The rows share one store and one key, so the previous row's value goes first; otherwise a
    // row that stores nothing could read a leftover.
    store.DeleteKey("B");
    c.write();
    EXPECT_EQ(PrefsEncoding::GetBool("B", c.def, store), c.expect) << c.what;
  }
}

// 17 bytes make five groups of three and one of two, so 6 * 4 = 24 characters. 1.0f is 0x3F800000
// with its low byte first, and its last two bytes, 80 3F, become the closing gD8=.
TEST(PrefsEncoding, RedEncodesToTheKnownText) {
  // Bytes 00 | 00 00 80 3F | 00 00 00 00 | 00 00 00 00 | 00 00 80 3F: 17 bytes, so the
  // last Base64 group carries two bytes and one '='.
  EXPECT_EQ(PrefsEncoding::EncodeColor(1, 0, 0, 1), "AAAAgD8AAAAAAAAAAAAAgD8=");
  std::optional<Color> red = PrefsEncoding::DecodeColor("AAAAgD8AAAAAAAAAAAAAgD8=");
  ASSERT_TRUE(red);
  EXPECT_EQ(red->r, 1.0f);
  EXPECT_EQ(red->g, 0.0f);
  EXPECT_EQ(red->b, 0.0f);
  EXPECT_EQ(red->a, 1.0f);
}

TEST(PrefsEncoding, ColorsRoundTripBitExactly) {
  const Color colors[] = {
      {0.1f, 0.2f, 0.3f, 0.4f},
      {-0.0f, std::numeric_limits<float>::denorm_min(), 1e30f, -123.456f},
      {std::numeric_limits<float>::infinity(), 0.5f, 0.25f, 0.0f},
  };
  PrefsStore store;
  for (const Color& c : colors) {
    std::string text = PrefsEncoding::EncodeColor(c);
    EXPECT_EQ(text.size(), 24u);
    PrefsEncoding::SetColor("Truck_HeadlightsColor", c, store);
    EXPECT_EQ(store.GetString("Truck_HeadlightsColor"), text);
    // No test colour contains a 9, so a failed decode cannot pass for a round trip.
    Color back = PrefsEncoding::GetColor("Truck_HeadlightsColor", {9, 9, 9, 9}, store);
    // Bits are compared because == treats -0.0f and 0.0f as equal and would miss a lost sign.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(back.r), std::bit_cast<std::uint32_t>(c.r)) << text;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(back.g), std::bit_cast<std::uint32_t>(c.g)) << text;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(back.b), std::bit_cast<std::uint32_t>(c.b)) << text;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(back.a), std::bit_cast<std::uint32_t>(c.a)) << text;
  }
}

// With two bytes in the last group, the low two bits of the character before the pad carry no
// data. '8' is 60 (111100) and '9' is 61 (111101), so gD9= would give the same bytes as gD8=, yet
// it must be refused.
TEST(PrefsEncoding, MalformedColorTextReadsAsAbsent) {
  struct Case {
    const char* what;
    std::string text;
  };
  const Case cases[] = {
      {"empty", ""},
      {"one character short", "AAAAgD8AAAAAAAAAAAAAgD="},
      {"one character long", "AAAAgD8AAAAAAAAAAAAAgD8=A"},
      {"16 bytes with two pads", "AAAAgD8AAAAAAAAAAACAPw=="},
      {"no padding", "AAAAgD8AAAAAAAAAAAAAgD8A"},
      {"pad in the middle", "AAAAgD8AAAA=AAAAAAAAgD8="},
      {"character outside the alphabet", "AAAAgD8AAAAAAAAAAAAAgD*="},
      {"URL-safe alphabet", "AAAAgD8AAAAAAAAAAAAAg-8="},
      {"whitespace", "AAAAgD8AAAAAAAA AAAAAgD8="},
      {"non-zero bits under the pad", "AAAAgD8AAAAAAAAAAAAAgD9="},
      {"list-type code 1", "AQAAgD8AAAAAAAAAAAAAgD8="},
  };
  PrefsStore store;
  // Red is 0.5 here and 1.0 in the text the rows vary, so checking r alone tells the default from
  // a decoded colour.
  const Color def{0.5f, 0.5f, 0.5f, 1.0f};
  for (const Case& c : cases) {
    EXPECT_FALSE(PrefsEncoding::DecodeColor(c.text)) << c.what;
    store.SetString("C", c.text);
    EXPECT_EQ(PrefsEncoding::GetColor("C", def, store).r, 0.5f) << c.what;
  }
  store.SetInt("C", 1);
  EXPECT_EQ(PrefsEncoding::GetColor("C", def, store).r, 0.5f) << "an int is not a colour";
  EXPECT_EQ(PrefsEncoding::GetColor("Absent", def, store).r, 0.5f);
}

}  // namespace
}  // namespace dj
