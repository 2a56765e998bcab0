// ZVK_Singleton: the lazily found or created per-scene single instance of a vehicle
// package manager (scene manager, input manager). The instance is cached through a
// generation-checked reference, so it is looked up again once destroyed.
#pragma once

#include <mutex>

#include "platform/core/Engine.h"
#include "platform/core/Handle.h"

namespace dj {

template <class T>
class ZVK_Singleton {
 public:
  /// The first T of the loaded scenes, or a new object named after T holding a new T.
  /// Null only when no engine is running.
  static T* Instance() {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    if (T* live = m_Instance.get()) return live;
    Engine* engine = Engine::Current();
    if (!engine) return nullptr;
    T* found = static_cast<T*>(engine->FindObjectOfType(T::StaticType()));
    if (!found) {
      SceneObject* o = engine->activeScene().CreateObject(T::StaticType().name);
      found = o->AddComponent<T>();
    }
    m_Instance = found;
    return found;
  }
  /// The cached instance without creating one (null when there is none).
  static T* Existing() {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    return m_Instance.get();
  }

 protected:
  /// For the instance itself: claims the slot at creation when it is free; false when
  /// another live instance holds it.
  static bool Claim(T* self) {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    T* live = m_Instance.get();
    if (live && live != self) return false;
    m_Instance = self;
    return true;
  }

  static inline Ref<T> m_Instance;
  static inline std::recursive_mutex m_Lock;  // re-entered by the new instance's Awake
};

}  // namespace dj
