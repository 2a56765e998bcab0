// Layer names.
#include "platform/core/Layers.h"

#include <array>

namespace dj {

namespace {
// Turns layer names into indices and mask bits through one function-local array, built on first
// use with five names set, which Define overwrites and NameToLayer searches from slot 0 up, so the
// lowest index wins for a duplicate name.
std::array<std::string, Layers::kCount>& Names() {
  static std::array<std::string, Layers::kCount> names = [] {
    std::array<std::string, Layers::kCount> n{};
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
  }();
  return names;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
  // Without this an empty query would match the first unnamed slot, which is 3 at the start.
  if (name.empty()) return -1;
  auto& n = Names();
  for (int i = 0; i < kCount; ++i)
    if (n[static_cast<size_t>(i)] == name) return i;
  return -1;
}

std::string Layers::LayerToName(int layer) {
  if (layer < 0 || layer >= kCount) return {};
  return Names()[static_cast<size_t>(layer)];
}

bool Layers::Define(int layer, std::string name) {
  if (layer < 0 || layer >= kCount) return false;
  Names()[static_cast<size_t>(layer)] = std::move(name);
  return true;
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  uint32_t v = 0;
  for (auto n : names) {
    int l = Layers::NameToLayer(n);
    // For "Default" and "UI", l is 0 and 5, so v ends as 1 | 32 = 33.
    if (l >= 0) v |= 1u << l;
  }
  return LayerMask(v);
}

}  // namespace dj
