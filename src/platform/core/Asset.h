// Asset: shared data loaded by path (settings assets, clips, materials, sprites,
// templates' data). Assets live in the Resources registry for the whole run; they are
// mutable and shared by everyone who loads them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/core/Handle.h"
#include "platform/core/TypeInfo.h"

namespace dj {

class Asset : public EngineObject {
 public:
  static const TypeInfo& StaticType();
  const TypeInfo& GetType() const override { return StaticType(); }
  /// The path it was loaded from ("ZVK Assets/ZVK_Settings"), empty when made in code.
  const std::string& path() const { return path_; }

 private:
  friend class Resources;
  std::string path_;
};

/// Loads assets by path. A loader (the data layer) turns a path into an asset; loaded
/// assets are cached so every caller shares one instance.
class Resources {
 public:
  /// Turns a resource path (no extension, relative to the resources root) into a new
  /// asset, or null. The registry takes ownership.
  using Loader = std::function<std::unique_ptr<Asset>(std::string_view path)>;

  /// The asset at `path` when it has type T (or a subtype), else null. An asset of
  /// another type is not returned (and not an error here: callers decide).
  template <class T> static T* Load(std::string_view path) {
    Asset* a = LoadAny(path);
    return a && a->GetType().IsA(T::StaticType()) ? static_cast<T*>(a) : nullptr;
  }
  static Asset* LoadAny(std::string_view path);
  /// Registers an asset made in code under a path (tests, generated content). Takes ownership.
  static Asset* Add(std::string path, std::unique_ptr<Asset> asset);
  /// Adds a loader; loaders are tried in order until one returns an asset. A loader
  /// returns null for paths it does not handle (and logs nothing for them).
  static void AddLoader(Loader loader);
  /// Root folder of resource files (default: <assets>/resources).
  static void SetRoot(std::string root);
  static const std::string& root();
  /// Drops every cached asset (tests).
  static void Clear();
};

}  // namespace dj
