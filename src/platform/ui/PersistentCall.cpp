// Invoking handlers bound in scene files.
#include "platform/ui/PersistentCall.h"

#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"

namespace dj {

// Runs a handler that is stored as data: a target, a method name and an argument. Invoke resolves
// the target, finds the method through reflection, picks either the event's value or a stored
// argument according to mode, and makes the call. A missing target or method is logged with the
// owner's path and the call is dropped.
DJ_REGISTER_RECORD(PersistentCall) {
  t.Field("target", &PersistentCall::target);
  t.Field("targetObject", &PersistentCall::targetObject);
  t.Field("method", &PersistentCall::method);
  t.Field("mode", &PersistentCall::mode);
  t.Field("stringArgument", &PersistentCall::stringArgument);
  t.Field("intArgument", &PersistentCall::intArgument);
  t.Field("floatArgument", &PersistentCall::floatArgument);
  t.Field("boolArgument", &PersistentCall::boolArgument);
  t.Field("componentArgument", &PersistentCall::componentArgument);
  t.Field("objectArgument", &PersistentCall::objectArgument);
}

namespace {
// Builds the label for log messages: a scene path for objects, path and type for components,
// otherwise the plain name.
std::string OwnerName(const EngineObject* owner) {
  if (!owner) return "a widget";
  if (owner->GetType().IsA(SceneObject::StaticType())) return static_cast<const SceneObject*>(owner)->transform().path();
  if (owner->GetType().IsA(Component::StaticType())) {
    const auto* c = static_cast<const Component*>(owner);
    return (c->gameObject() ? c->gameObject()->transform().path() : std::string("?")) + " (" + c->GetType().name + ")";
  }
  return owner->name();
}

bool KindMatches(MethodInfo::Arg want, const MethodArg& a) {
  switch (want) {
    case MethodInfo::Arg::String: return std::holds_alternative<std::string>(a);
    case MethodInfo::Arg::Int: return std::holds_alternative<int>(a);
    // An int event value also counts as a match for a float parameter.
    case MethodInfo::Arg::Float: return std::holds_alternative<float>(a) || std::holds_alternative<int>(a);
    case MethodInfo::Arg::Bool: return std::holds_alternative<bool>(a);
    case MethodInfo::Arg::Object: return std::holds_alternative<EngineObject*>(a);
    case MethodInfo::Arg::None: return false;
  }
  return false;
}
}  // namespace

void PersistentCall::Invoke(const MethodArg& dynamic, const char* eventName, const EngineObject* owner) const {
  auto fail = [&](const std::string& why) {
    Log::Error("UI", OwnerName(owner) + ": " + eventName + " handler '" + method + "': " + why);
  };
  EngineObject* self = target.get();
  SceneObject* object = targetObject.get();
  if (!self && !object) {
    // A stale reference once had a target, so the message separates a destroyed target from one
    // never assigned.
    fail(target.isStale() || targetObject.isStale() ? "its target was destroyed" : "no target");
    return;
  }
  // The component argument wins when both are set.
  EngineObject* fixedObject = componentArgument ? static_cast<EngineObject*>(componentArgument.get())
                                                : static_cast<EngineObject*>(objectArgument.get());
  // Handled without a method lookup when only an object is bound. In Auto or Dynamic mode a bool
  // event value overrides boolArgument: an event sending false deactivates the object even if
  // boolArgument is true.
  if (!self && method == "SetActive") {
    bool on = boolArgument;
    if ((mode == Mode::Auto || mode == Mode::Dynamic) && std::holds_alternative<bool>(dynamic)) on = std::get<bool>(dynamic);
    object->SetActive(on);
    return;
  }
  if (!self) self = object;
  const MethodInfo* m = self->GetType().FindMethod(method);
  if (!m) {
    fail("no such method on " + self->GetType().name);
    return;
  }
  MethodArg arg;
  // Chooses the stored argument by the method's declared parameter kind, not by mode; used only in
  // Auto mode.
  auto fixed = [&]() -> MethodArg {
    switch (m->arg) {
      case MethodInfo::Arg::None: return {};
      case MethodInfo::Arg::String: return stringArgument;
      case MethodInfo::Arg::Int: return intArgument;
      case MethodInfo::Arg::Float: return floatArgument;
      case MethodInfo::Arg::Bool: return boolArgument;
      case MethodInfo::Arg::Object: return fixedObject;
    }
    return {};
  };
  switch (mode) {
    // Auto falls back to the stored argument when the event's value does not fit, for example a
    // string event bound to an int method. A method without parameters gets an empty argument.
    case Mode::Auto: arg = KindMatches(m->arg, dynamic) ? dynamic : fixed(); break;
    // Passed on without the kind check that Auto makes.
    case Mode::Dynamic: arg = dynamic; break;
    case Mode::Void: break;
    case Mode::String: arg = stringArgument; break;
    case Mode::Int: arg = intArgument; break;
    case Mode::Float: arg = floatArgument; break;
    case Mode::Bool: arg = boolArgument; break;
    case Mode::Object: arg = fixedObject; break;
  }
  TypeInfo::InvokeMethod(self, method, arg);
}

}  // namespace dj
