// Templates: object trees stored as assets/templates/<path>.json, loaded on first use
// into the engine's template scene (whose components never get callbacks) and kept for
// the engine's lifetime. Game code copies them with Instantiate.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/Result.h"
#include "platform/core/SceneObject.h"

namespace dj {

class Templates {
 public:
  /// The root of template `path` ("Vehicles/SampleCar"), loaded on first use. Null when
  /// it cannot be loaded; that logs one "[Template]" line per call.
  static SceneObject* Get(std::string_view path);
  /// As Get, but a failure returns its reason instead of logging it (problems inside the
  /// template file itself are still logged, once, when it loads). Needs a current Engine.
  static Result<SceneObject*> Load(std::string_view path);
  /// The path a template root was loaded from, or empty when `object` is no template root.
  static std::string PathOf(const SceneObject* object);
  /// The file of template `path`: <assets>/templates/<path>.json.
  static std::string FileFor(std::string_view path);
};

}  // namespace dj
