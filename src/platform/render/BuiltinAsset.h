// BuiltinAsset: the render module's shared assets made in code (white texture, default
// material, default font) live in Resources under fixed paths and are re-made on demand
// after Resources::Clear. Generated sprites, textures and materials come from the
// "generated/" loader instead (texgen/GeneratedAssets.h).
#pragma once

#include <memory>
#include <string>

#include "platform/core/Asset.h"

namespace dj {

/// `path` is a literal of the call site (each call site has its own `Make` type): its string
/// is made once, so the per-frame lookups of these assets allocate nothing.
template <class T, class Make>
T* BuiltinAsset(const char* path, Make make) {
  static const std::string kPath(path);
  if (T* existing = Resources::Load<T>(kPath)) return existing;
  std::unique_ptr<T> made = make();
  return static_cast<T*>(Resources::Add(kPath, std::move(made)));
}

}  // namespace dj
