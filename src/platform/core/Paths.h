// Paths: where assets are read from and where saves and logs are written.
#pragma once

#include <string>
#include <vector>

namespace dj {

struct Paths {
  /// The assets/ folder, the first of these that holds a build.json:
  ///   1. $DJ_ASSETS (taken as given, even without a build.json);
  ///   2. <exe dir>/../share/djdrive/assets (an installed game: bin/djdrive beside share/);
  ///   3. <exe dir>/assets (a game copied somewhere with its assets beside it);
  ///   4. the source tree's assets/ (a developer's build, run from the build folder).
  /// Found once and kept; SetAssets replaces it (tests).
  static const std::string& assets();
  static void SetAssets(std::string path);
  /// Where files made at build time (the synthesised sounds) are found, after assets():
  /// <exe dir>/../generated/assets in a build tree, else the build's own generated folder
  /// (developer fallback). An installed game has them inside assets() instead.
  static const std::string& generatedAssets();
  /// The candidates of assets() in order for an executable in `exeDir` (the steps above;
  /// empty entries are skipped), and the first one holding build.json ("" when none).
  static std::vector<std::string> AssetCandidates(const std::string& exeDir, const char* environment);
  static std::string FindAssets(const std::string& exeDir, const char* environment);
  /// The folder of the running executable ("" when unknown).
  static std::string executableDir();
  /// $XDG_DATA_HOME/djdrive or ~/.local/share/djdrive (created on demand by writers).
  static std::string dataHome();
};

}  // namespace dj
