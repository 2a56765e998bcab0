// BuildList: assets/build.json, {"scenes": ["Menu", "Level1", ...]}, which gives every
// scene name its build index (its position in the list).
#pragma once

#include <string>
#include <vector>

#include "platform/core/Result.h"

namespace dj {

class Engine;

class BuildList {
 public:
  /// <assets>/build.json.
  static std::string DefaultFile();
  /// The scene names in order. A missing or invalid file is an error; a bad entry (not a
  /// safe relative name, or a repeat) logs one "[Build]" error and is skipped.
  static Result<std::vector<std::string>> Load(const std::string& file);
  /// Loads `file` into engine.SetBuildList. False (after one error line) when the file
  /// cannot be used; the engine's list is then left as it was.
  static bool Install(Engine& engine, const std::string& file);
};

}  // namespace dj
