// AnimationTarget: how a component lets clips drive its own properties. A component
// (render, UI or game) implements it beside Component and names its float properties;
// a colour is four floats "color.r", "color.g", "color.b", "color.a".
#pragma once

#include <string_view>

namespace dj {

class AnimationTarget {
 public:
  virtual ~AnimationTarget() = default;
  /// Sets the named property; false when the component has no such property.
  virtual bool SetAnimatedFloat(std::string_view property, float value) = 0;
  /// Reads it back; false when unknown.
  virtual bool GetAnimatedFloat(std::string_view property, float& value) const = 0;
};

}  // namespace dj
