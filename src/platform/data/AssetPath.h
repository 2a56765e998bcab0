// AssetPath: the rules for the relative names that scene, template and resource files
// use for each other, and the short form of file names in log lines.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/Result.h"

namespace dj {

class AssetPath {
 public:
  /// Accepts a relative name such as "ZVK Assets/ZVK_Settings" or "Vehicles/SampleCar".
  /// Refuses (with the reason) an empty name, an absolute one, a backslash, a NUL, and an
  /// empty, "." or ".." component, so a data file can never make the game read a file
  /// outside its folder.
  static Status Check(std::string_view path);
  /// `root` + "/" + `path` + `extension`; the path must have passed Check.
  static std::string Join(const std::string& root, std::string_view path, std::string_view extension);
  /// The file name as log lines show it: "assets/scenes/Level1.json" for files below the
  /// assets folder, else the name as given.
  static std::string Display(const std::string& file);
};

}  // namespace dj
