// Paths: where assets are read from and where saves and logs are written.
#pragma once

#include <string>

namespace dj {

struct Paths {
  /// The assets/ folder (DJ_ASSETS env var, else next to the executable, else the source tree).
  static const std::string& assets();
  static void SetAssets(std::string path);
  /// $XDG_DATA_HOME/djdrive or ~/.local/share/djdrive (created on demand by writers).
  static std::string dataHome();
};

}  // namespace dj
