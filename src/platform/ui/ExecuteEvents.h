// ExecuteEvents: sends an event to the handlers on an object, or to the first object up
// the hierarchy that handles it. Only enabled components of active objects receive events.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/EventHandlers.h"

namespace dj {

struct ExecuteEvents {
  /// True when the object has an enabled component implementing H.
  template <class H> static bool CanHandle(const SceneObject* object) {
    if (!object || !object->activeInHierarchy()) return false;
    for (const auto& c : object->components())
      if (c->enabled() && dynamic_cast<H*>(c.get())) return true;
    return false;
  }
  /// The object itself or its nearest ancestor that handles H, or null.
  template <class H> static SceneObject* GetEventHandler(SceneObject* object) {
    for (SceneObject* o = object; o; o = o->transform().parent() ? o->transform().parent()->gameObject() : nullptr)
      if (CanHandle<H>(o)) return o;
    return nullptr;
  }
  /// Calls `fn(handler, data)` on every handler of the object. Returns true when any ran.
  /// Components destroyed or disabled by an earlier handler are skipped.
  template <class H, class D, class F> static bool Execute(SceneObject* object, D& data, F fn) {
    if (!object || !object->activeInHierarchy()) return false;
    std::vector<Ref<Component>> targets;
    for (const auto& c : object->components())
      if (c->enabled() && dynamic_cast<H*>(c.get())) targets.emplace_back(c.get());
    for (Ref<Component>& r : targets) {
      Component* c = r.get();
      if (!c || !c->isActiveAndEnabled()) continue;
      fn(*dynamic_cast<H*>(c), data);
    }
    return !targets.empty();
  }
  /// Execute on the first object up from `object` that handles H; returns that object.
  template <class H, class D, class F> static SceneObject* ExecuteHierarchy(SceneObject* object, D& data, F fn) {
    SceneObject* target = GetEventHandler<H>(object);
    if (target) Execute<H>(target, data, fn);
    return target;
  }
};

}  // namespace dj
