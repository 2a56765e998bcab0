// ZVK_SettingsAsset: the load-once accessor shared by the three settings assets. The
// asset is cached through a generation-checked reference (so Resources::Clear in tests
// makes it load again); a missing or mistyped file logs one error per load attempt and
// a default-constructed asset is registered under the path instead.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Asset.h"
#include "platform/core/Log.h"

namespace dj {

template <class T>
struct ZVK_SettingsAsset {
  static T* Get(const char* path) {
    static Ref<T> cached;
    if (T* live = cached.get()) return live;
    T* loaded = Resources::Load<T>(path);
    if (!loaded) {
      Log::Error("ZVK", std::string("Settings asset '") + path + "' (" + T::StaticType().name +
                            ") is missing or of another type; using built-in defaults.");
      loaded = static_cast<T*>(Resources::Add(path, std::make_unique<T>()));
    }
    cached = loaded;
    return loaded;
  }
};

}  // namespace dj
