// CommandLine: the options of djdrive, parsed into one record with clear errors.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Result.h"

namespace dj {

struct CommandLine {
  bool help = false;
  bool headless = false;
  int fps = 60;                    // fixed frame rate of headless runs
  std::optional<std::string> scene;
  std::optional<long long> frames;
  std::optional<double> seconds;   // unscaled time since start
  std::optional<std::string> prefs;
  std::optional<std::string> log;
  std::optional<std::string> dump;
  std::optional<unsigned> seed;
  std::optional<std::string> input;
  std::optional<std::string> screenshot;
  std::optional<std::string> audioOut;
  /// Record the player vehicle every physics step and save the recording there at exit.
  std::optional<std::string> record;
  /// Play the recording in FILE back on the player vehicle (its scene unless --scene).
  std::optional<std::string> replay;
  /// Index into QualitySettings::levels(), applied before the first frame.
  std::optional<int> quality;
  int width = 1280, height = 720;
  bool fullscreen = false;
  /// "prefs ..." subcommand: the words after "prefs".
  std::optional<std::vector<std::string>> prefsCommand;

  /// Parses argv[1..]. Unknown options, missing or bad values give an error text.
  static Result<CommandLine> Parse(const std::vector<std::string>& args);
  static std::string Usage();
};

}  // namespace dj
