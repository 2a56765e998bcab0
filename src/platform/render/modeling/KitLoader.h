// KitLoader: the "kit/" Resources loader. Scene files name parametrised primitives as
// "@kit/<shape>?<key>=<value>&...", e.g. "@kit/roundedbox?size=4,1,2&radius=0.1&segments=3";
// the mesh is built on first use and cached under the full path. Shapes and their keys are
// listed in docs/modeling.md. An unknown shape, key or bad value logs one line naming the
// path and the key, and the nearest valid value (or the default) is used.
#pragma once

#include <memory>
#include <string_view>

#include "platform/render/Mesh.h"

namespace dj {

struct KitLoader {
  /// The mesh for "kit/<shape>?..." (with or without the "kit/" prefix); null only for a
  /// path without the prefix when `requirePrefix` is set (the Resources loader's case).
  static std::unique_ptr<Mesh> Build(std::string_view path, bool requirePrefix = false);
  /// Adds the loader to Resources (done at start-up; later calls do nothing).
  static void InstallResourceLoader();
};

}  // namespace dj
