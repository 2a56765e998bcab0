// BuiltinAsset: the render module's shared assets made in code (white texture, default
// material, default font, generated sprites) live in Resources under fixed paths and are
// re-made on demand after Resources::Clear.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Asset.h"

namespace dj {

template <class T, class Make>
T* BuiltinAsset(const std::string& path, Make make) {
  if (T* existing = Resources::Load<T>(path)) return existing;
  std::unique_ptr<T> made = make();
  return static_cast<T*>(Resources::Add(path, std::move(made)));
}

}  // namespace dj
