// SceneSingleton<T>: the one T of the loaded scenes, created on first use as an object
// named after the type. Creation takes a lock, so two callers never make two. After a
// scene load the next call finds or creates the new scene's one.
#pragma once

#include <mutex>

#include "platform/core/Engine.h"

namespace dj {

template <class T>
class SceneSingleton {
 public:
  /// The live instance (found or created); null only when no engine exists.
  static T* Instance() {
    std::lock_guard<std::mutex> lock(Mutex());
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    if (T* found = static_cast<T*>(e->FindObjectOfType(T::StaticType(), true))) return found;
    SceneObject* o = e->activeScene().CreateObject(T::StaticType().name);
    return o->AddComponent<T>();
  }
  /// The instance if one exists, without creating it.
  static T* Find() {
    Engine* e = Engine::Current();
    return e ? static_cast<T*>(e->FindObjectOfType(T::StaticType(), true)) : nullptr;
  }

 private:
  static std::mutex& Mutex() {
    static std::mutex m;
    return m;
  }
};

}  // namespace dj
