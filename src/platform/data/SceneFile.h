// SceneFile: builds a scene from assets/scenes/<Name>.json ({"objects": [...]}, see
// docs/data-formats.md). Every object and component is created first, then the field
// values are read (so forward references work), then the engine runs Awake and OnEnable.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace dj {

class SceneFile {
 public:
  /// <assets>/scenes/<sceneName>.json.
  static std::string PathFor(std::string_view sceneName);
  /// True when the scene name is a safe relative name and its file exists.
  static bool Exists(std::string_view sceneName);
  /// Builds `scene` (normally empty) from `file`. Each problem in the file logs one
  /// "[Scene] <file>: <object path>: <Type.field>: ..." error and the rest loads with
  /// defaults. A missing file or invalid JSON logs one error (with line and column) and
  /// loads nothing; that returns false. Needs a current Engine; callbacks run before
  /// returning unless the caller holds the lifecycle (scene loads do).
  static bool Load(Scene& scene, const std::string& file);
  /// Reads and parses `file` now and gives the builder of its scene (which builds as Load
  /// does, from the parsed text), or "<file>: line L, column C: <reason>" when the file is
  /// missing or not valid JSON (nothing is logged; the caller does). Scene loads use this
  /// so a broken file is found before the current scene is unloaded.
  static Result<SceneBuilder> Prepare(const std::string& file);
  /// As Load, from text; `displayName` names the file in messages.
  static bool LoadText(Scene& scene, std::string_view text, const std::string& displayName);
};

}  // namespace dj
