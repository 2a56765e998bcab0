// The command line: options, values and the errors a newcomer sees.
#include <gtest/gtest.h>

#include "CommandLine.h"

namespace dj {

// Feeds argument lists, without a program name, straight to Parse and inspects the result it
// returns: the parsed fields on success, the message on failure. No game is started, so each case
// depends on its arguments alone.
TEST(CommandLine, ParsesEveryOption) {
  auto r = CommandLine::Parse({"--headless", "--fps", "30", "--scene", "Level1", "--frames", "60", "--seconds",
                               "2.5", "--prefs", "p.db", "--log", "l.txt", "--dump", "d.json", "--seed", "7",
                               "--input", "i.json", "--screenshot", "s.png", "--audio-out", "a.wav", "--size",
                               "640x360"});
  ASSERT_TRUE(r.ok()) << r.error();
  const CommandLine& c = r.value();
  EXPECT_TRUE(c.headless);
  EXPECT_EQ(c.fps, 30);
  EXPECT_EQ(*c.scene, "Level1");
  EXPECT_EQ(*c.frames, 60);
  EXPECT_DOUBLE_EQ(*c.seconds, 2.5);
  EXPECT_EQ(*c.prefs, "p.db");
  EXPECT_EQ(*c.dump, "d.json");
  EXPECT_EQ(*c.seed, 7u);
  EXPECT_EQ(c.width, 640);
  EXPECT_EQ(c.height, 360);
}

TEST(CommandLine, RejectsBadInput) {
  // Each row breaks one rule, such as a missing, zero, negative or non-numeric value. In the row
  // with two options, "--headless" must not be swallowed as the scene's name.
  const std::vector<std::vector<std::string>> bad = {
      {"--frames"}, {"--frames", "0"}, {"--frames", "ten"}, {"--fps", "-1"}, {"--seconds", "-2"},
      {"--seconds", "nan"}, {"--scene"}, {"--scene", "--headless"}, {"--size", "12"}, {"--bogus"}, {"extra"}};
  for (auto& args : bad) EXPECT_FALSE(CommandLine::Parse(args).ok()) << args[0];
}

TEST(CommandLine, QualityTakesALevelNameOrIndex) {
  // Names match regardless of case, as "high" shows, but the space counts: "VeryLow" is refused
  // below. Indices run from 0 to 5, so "6" and "-1" fail too.
  const std::pair<const char*, int> good[] = {{"Very Low", 0}, {"high", 3}, {"Ultra", 5}, {"0", 0}, {"4", 4}};
  for (const auto& [text, index] : good) {
    auto r = CommandLine::Parse({"--quality", text});
    ASSERT_TRUE(r.ok()) << text << ": " << r.error();
    EXPECT_EQ(r.value().quality, index) << text;
  }
  for (const char* text : {"Highest", "6", "-1", "VeryLow"}) {
    auto r = CommandLine::Parse({"--quality", text});
    ASSERT_FALSE(r.ok()) << text;
    // The message lists the levels to choose from.
    EXPECT_NE(r.error().find("\"Very Low\""), std::string::npos) << r.error();
    EXPECT_NE(r.error().find("5 \"Ultra\""), std::string::npos) << r.error();
  }
  EXPECT_FALSE(CommandLine::Parse({"--quality"}).ok());
  // No arguments is valid input, and the empty optional keeps "not given" distinct from level 0.
  EXPECT_FALSE(CommandLine::Parse({}).value().quality.has_value());
}

TEST(CommandLine, PrefsSubcommandTakesTheRest) {
  auto r = CommandLine::Parse({"--prefs", "x.db", "prefs", "set", "Cash", "int", "5"});
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(*r.value().prefs, "x.db");
  // Words after "prefs" are kept unparsed and in order, so "5" stays a string here.
  EXPECT_EQ(*r.value().prefsCommand, (std::vector<std::string>{"set", "Cash", "int", "5"}));
}

}  // namespace dj
