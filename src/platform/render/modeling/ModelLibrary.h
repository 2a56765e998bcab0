// ModelLibrary: named model builders registered by code, served to scene files as
// "@models/<path>" (e.g. "@models/Vehicles/SampleCar/Body"). Game modules register their
// builders at static initialisation; a mesh is built on first use and cached by Resources.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Mesh.h"

namespace dj {

class ModelLibrary {
 public:
  using Builder = std::function<std::unique_ptr<Mesh>()>;
  /// Registers `build` under `path` ("models/" in front is optional). A second builder for
  /// the same path replaces the first, with a warning. Returns true (for static init).
  static bool Register(std::string_view path, Builder build);
  /// A new mesh from the builder at `path` (with or without "models/"), named after the
  /// path's last part, or null (no log).
  static std::unique_ptr<Mesh> Build(std::string_view path);
  /// Registered paths, sorted, without the "models/" prefix.
  static std::vector<std::string> Paths();
  /// Adds the "models/<path>" Resources loader (done at start-up; later calls do nothing).
  static void InstallResourceLoader();
};

}  // namespace dj
