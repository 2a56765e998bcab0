// ResourceFiles: settings assets stored as <resources root>/<path>.json,
// {"type": "ZVK_Settings", "fields": {...}}, created through the type registry and read
// through the same field declarations as components. Installed as a Resources loader.
#pragma once

#include <memory>
#include <string_view>

#include "platform/core/Asset.h"

namespace dj {

class ResourceFiles {
 public:
  /// The asset stored for `path`, or null. A path without a file gives null silently
  /// (another loader may know it); an unsafe path, invalid JSON, or an unknown or
  /// non-asset type logs one "[Resources]" error and gives null; bad fields log one
  /// error each and keep their defaults.
  static std::unique_ptr<Asset> Load(std::string_view path);
  /// The asset at `path` while its own fields are being read, else null. References that
  /// lead back to an asset being loaded (a settings asset holding a template whose
  /// components name that asset) resolve to it, so such cycles load.
  static Asset* InProgress(std::string_view path);
  /// Adds Load to the Resources loaders (once per process; later calls do nothing).
  static void Install();
};

}  // namespace dj
