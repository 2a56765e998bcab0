// UiAnimationBindings: setters and getters for graphic colour channels, image fill and
// group alpha.
#include "platform/anim/bindings/UiAnimationBindings.h"

#include <algorithm>

#include "platform/anim/AnimationBindings.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"

namespace dj {

namespace {

// Lets clips drive widget colours, image fill and group alpha, passing each written value through
// one clamp to 0..1, so 1.4 is stored as 1. Static initialisation calls Register, which ties the
// setters and getters to Graphic, Image or CanvasGroup. Each cast is unchecked, so a function must
// stay registered under the type it casts to.
float Unit(float v) { return std::clamp(v, 0.0f, 1.0f); }

template <float Color::*Channel>
void SetChannel(Component& c, float v) {
  static_cast<Graphic&>(c).color.*Channel = Unit(v);
}
template <float Color::*Channel>
float GetChannel(const Component& c) {
  return static_cast<const Graphic&>(c).color.*Channel;
}

void SetGroupAlpha(Component& c, float v) { static_cast<CanvasGroup&>(c).alpha = Unit(v); }
float GetGroupAlpha(const Component& c) { return static_cast<const CanvasGroup&>(c).alpha; }
void SetFill(Component& c, float v) { static_cast<Image&>(c).fillAmount = Unit(v); }
float GetFill(const Component& c) { return static_cast<const Image&>(c).fillAmount; }

[[maybe_unused]] const bool gRegistered = (UiAnimationBindings::Register(), true);

}  // namespace

void UiAnimationBindings::Register() {
  const TypeInfo& graphic = Graphic::StaticType();
  AnimationBindings::Register(graphic, "color.r", &SetChannel<&Color::r>, &GetChannel<&Color::r>);
  AnimationBindings::Register(graphic, "color.g", &SetChannel<&Color::g>, &GetChannel<&Color::g>);
  AnimationBindings::Register(graphic, "color.b", &SetChannel<&Color::b>, &GetChannel<&Color::b>);
  AnimationBindings::Register(graphic, "color.a", &SetChannel<&Color::a>, &GetChannel<&Color::a>);
  // This is a second name for the channel "color.a" writes, so if a clip animates both, the one
  // applied last decides the value.
  AnimationBindings::Register(graphic, "alpha", &SetChannel<&Color::a>, &GetChannel<&Color::a>);
  AnimationBindings::Register(Image::StaticType(), "fillAmount", &SetFill, &GetFill);
  // The name matches the one on Graphic, but this entry belongs to another type and writes the
  // group's own alpha, not a colour channel.
  AnimationBindings::Register(CanvasGroup::StaticType(), "alpha", &SetGroupAlpha, &GetGroupAlpha);
}

}  // namespace dj
