// SceneDump: the state of the loaded scenes as one JSON object, written by the headless
// runner at exit (format in docs/data-formats.md and the README):
// {"scene": {"name", "buildIndex"}, "frame", "time", "objects": [...]}, each object with
// its path, tag, layer, active flags, world pose, components (declared fields and state
// under their names) and children. Objects kept alive across loads are included.
#pragma once

#include <string>

#include "platform/core/Result.h"
#include "platform/core/TypeInfo.h"

namespace dj {

class Engine;
class SceneObject;

class SceneDump {
 public:
  /// The dump of the active scene followed by the objects kept across loads.
  static Json Build(Engine& engine);
  /// One object and its subtree in dump form.
  static Json ObjectJson(const SceneObject& object);
  /// Writes Build(engine) to `path` (indented, replaced atomically).
  static Status Write(Engine& engine, const std::string& path);
};

}  // namespace dj
