// LayerTable: assets/layers.json, {"layers": [{"index": 8, "name": "ZVK_Vehicle"}, ...]},
// the project's named layers on top of the built-in ones.
#pragma once

#include <string>

namespace dj {

class LayerTable {
 public:
  /// <assets>/layers.json.
  static std::string DefaultFile();
  /// Defines every listed layer through Layers::Define. A bad entry (index outside
  /// 0..31, a built-in slot, an empty or repeated name) logs one "[Layers]" error and is
  /// skipped. False (one error) when the file is missing or not valid.
  static bool Load(const std::string& file);
};

}  // namespace dj
