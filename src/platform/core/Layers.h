// Layers (32 named slots) and layer masks used by physics queries and cameras.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace dj {

struct LayerMask {
  uint32_t value = 0xffffffffu;
  constexpr LayerMask() = default;
  constexpr explicit LayerMask(uint32_t v) : value(v) {}
  constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }
  static constexpr LayerMask All() { return LayerMask(0xffffffffu); }
  static constexpr LayerMask None() { return LayerMask(0u); }
  /// Mask of the named layers; unknown names are ignored.
  static LayerMask GetMask(std::initializer_list<std::string_view> names);
  constexpr bool operator==(const LayerMask&) const = default;
};

class Layers {
 public:
  static constexpr int kCount = 32;
  /// Index of a named layer, or -1. Built in: 0 "Default", 1 "TransparentFX",
  /// 2 "Ignore Raycast", 4 "Water", 5 "UI"; the project's own from assets/layers.json.
  static int NameToLayer(std::string_view name);
  static std::string LayerToName(int layer);
  /// Names a slot (for project layers). Returns false for an invalid index.
  static bool Define(int layer, std::string name);
};

}  // namespace dj
