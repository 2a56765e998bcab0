// AnimationBindings: animatable float properties registered from outside a component, so
// clips can drive types that do not implement AnimationTarget (a light's intensity, a UI
// graphic's colour) without changing them. The platform's own (lights, materials, UI)
// live in bindings/ and register at start-up; the game registers its own the same way.
#pragma once

#include <string>
#include <string_view>

namespace dj {

class Component;
class TypeInfo;

class AnimationBindings {
 public:
  using Setter = void (*)(Component& component, float value);
  using Getter = float (*)(const Component& component);

  /// Registers `property` ("intensity", "color.a") of components of `type` and its subtypes.
  /// A later registration of the same type and property replaces the earlier one.
  static void Register(const TypeInfo& type, std::string property, Setter set, Getter get = nullptr);
  /// The setter for this component and property (most derived registration first), or null.
  static Setter FindSetter(const TypeInfo& type, std::string_view property);
  static Getter FindGetter(const TypeInfo& type, std::string_view property);
};

}  // namespace dj
