// LightAnimationBindings: setters and getters for a light's animatable floats.
#include "platform/anim/bindings/LightAnimationBindings.h"

#include <algorithm>

#include "platform/anim/AnimationBindings.h"
#include "platform/render/Light.h"

namespace dj {

namespace {

// Lets clips read and write a light's floats by property name. Static initialisation calls
// Register, which pairs each name with a setter that limits the value and a getter that returns
// the stored one. The field or channel is a template argument, so each pair is made of plain
// function pointers. The casts are unchecked and rely on the component being a Light, the type the
// names are registered for.
Light& AsLight(Component& c) { return static_cast<Light&>(c); }
const Light& AsLight(const Component& c) { return static_cast<const Light&>(c); }

// There is no upper bound: -0.5 is stored as 0, while 3 stays 3.
template <float Light::*Field>
void SetNonNegative(Component& c, float v) {
  AsLight(c).*Field = std::max(v, 0.0f);
}
template <float Light::*Field>
float GetField(const Component& c) {
  return AsLight(c).*Field;
}
void SetSpotAngle(Component& c, float v) { AsLight(c).spotAngle = std::clamp(v, 1.0f, 179.0f); }

template <float Color::*Channel>
void SetChannel(Component& c, float v) {
  AsLight(c).color.*Channel = std::max(v, 0.0f);
}
template <float Color::*Channel>
float GetChannel(const Component& c) {
  return AsLight(c).color.*Channel;
}

// Register returns void, so the comma expression supplies the value that lets a constant's
// initialiser make the call.
[[maybe_unused]] const bool gRegistered = (LightAnimationBindings::Register(), true);

}  // namespace

void LightAnimationBindings::Register() {
  const TypeInfo& light = Light::StaticType();
  AnimationBindings::Register(light, "intensity", &SetNonNegative<&Light::intensity>, &GetField<&Light::intensity>);
  AnimationBindings::Register(light, "range", &SetNonNegative<&Light::range>, &GetField<&Light::range>);
  AnimationBindings::Register(light, "halo", &SetNonNegative<&Light::halo>, &GetField<&Light::halo>);
  AnimationBindings::Register(light, "spotAngle", &SetSpotAngle, &GetField<&Light::spotAngle>);
  AnimationBindings::Register(light, "color.r", &SetChannel<&Color::r>, &GetChannel<&Color::r>);
  AnimationBindings::Register(light, "color.g", &SetChannel<&Color::g>, &GetChannel<&Color::g>);
  AnimationBindings::Register(light, "color.b", &SetChannel<&Color::b>, &GetChannel<&Color::b>);
  AnimationBindings::Register(light, "color.a", &SetChannel<&Color::a>, &GetChannel<&Color::a>);
}

}  // namespace dj
