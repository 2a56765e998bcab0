// PersistentCall: a handler bound in a scene file — a target component (or object), a
// method registered on its type, and an optional fixed argument — invoked by name
// through TypeInfo when the event it belongs to is raised.
//   {"target": {"object": "Canvas/Menu", "component": "LevelMenu"}, "method": "BackToMenu",
//    "stringArgument": "MainMenu"}
#pragma once

#include <string>

#include "platform/core/EnumNames.h"
#include "platform/core/Handle.h"
#include "platform/core/TypeInfo.h"

namespace dj {

class Component;
class SceneObject;

struct PersistentCall {
  DJ_RECORD(PersistentCall)

  /// Which argument the method gets. Auto: none for a method without one; the event's
  /// own value when the method takes that kind (a slider's float, a toggle's bool);
  /// otherwise the fixed argument of the method's kind.
  enum class Mode { Auto, Void, String, Int, Float, Bool, Object, Dynamic };

  Ref<Component> target;
  /// Alternative target: an object itself ("SetActive" with a bool is built in).
  Ref<SceneObject> targetObject;
  std::string method;
  Mode mode = Mode::Auto;
  std::string stringArgument;
  int intArgument = 0;
  float floatArgument = 0;
  bool boolArgument = false;
  /// Object arguments: a component, else an object.
  Ref<Component> componentArgument;
  Ref<SceneObject> objectArgument;

  /// Calls the method. `dynamic` is the event's value (monostate when it has none).
  /// A missing target or method logs one error line naming `owner` and carries on.
  void Invoke(const MethodArg& dynamic, const char* eventName, const EngineObject* owner) const;
};

DJ_ENUM(PersistentCall::Mode, "Auto", "Void", "String", "Int", "Float", "Bool", "Object", "Dynamic");

}  // namespace dj
