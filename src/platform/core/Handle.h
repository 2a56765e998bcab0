// EngineObject and Ref<T>: every scene object, component and asset has a slot in one
// process-wide table; a Ref holds (slot, generation) and reads as none once its target
// is destroyed, so game code can never hold a dangling pointer.
#pragma once

#include <cstdint>
#include <cstddef>
#include <string>
#include <type_traits>

#include "platform/core/TypeInfo.h"

namespace dj {

class TypeInfo;

/// Base of everything a Ref can name. Not copyable; owned by a scene, object or registry.
class EngineObject {
 public:
  EngineObject();
  virtual ~EngineObject();
  EngineObject(const EngineObject&) = delete;
  EngineObject& operator=(const EngineObject&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  /// Unique for the lifetime of the process (never reused).
  uint64_t instanceId() const { return (uint64_t(generation_) << 32) | slot_; }
  uint32_t slot() const { return slot_; }
  uint32_t generation() const { return generation_; }
  virtual const TypeInfo& GetType() const = 0;

  /// The live object in a slot, or null when that generation is gone.
  static EngineObject* Lookup(uint32_t slot, uint32_t generation);

 protected:
  std::string name_;

 private:
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
};

/// A generation-checked reference. Converts to T* (null once the target is destroyed).
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) { Assign(p); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) { Assign(static_cast<T*>(o.get())); }

  Ref& operator=(T* p) { Assign(p); return *this; }
  Ref& operator=(std::nullptr_t) { slot_ = 0; generation_ = 0; return *this; }

  T* get() const {
    if (generation_ == 0) return nullptr;
    // static_cast from the common base is valid: only T or a subclass was stored.
    return static_cast<T*>(EngineObject::Lookup(slot_, generation_));
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  operator T*() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  /// The exact match for a plain T*: otherwise the const T* overload and the built-in
  /// pointer comparison through the conversion to T* are equally good to some compilers.
  template <class U = T, class = std::enable_if_t<!std::is_const_v<U>>>
  bool operator==(U* p) const { return get() == p; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  /// True when a target was assigned but has since been destroyed.
  bool isStale() const { return generation_ != 0 && get() == nullptr; }

 private:
  void Assign(T* p) {
    if (p) {
      const EngineObject* e = p;
      slot_ = e->slot();
      generation_ = e->generation();
    } else {
      slot_ = 0;
      generation_ = 0;
    }
  }
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
};

}  // namespace dj
