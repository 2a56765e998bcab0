// UiAnimationBindings: setters and getters for graphic colour channels and group alpha.
#include "platform/ads/UiAnimationBindings.h"

#include <algorithm>

#include "platform/anim/AnimationBindings.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace dj {

namespace {

// Supplies the functions through which animation clips read and write a widget's colour channels
// and a canvas group's alpha. Register files them by type and property name; a clip's curve then
// reaches them as plain function pointers. Setters limit the value to 0..1, while getters return
// the stored field unchanged.
float Unit(float v) { return std::clamp(v, 0.0f, 1.0f); }

// The channel is a template argument because Setter is a bare function pointer and can carry no
// state; the static_cast relies on registration under Graphic.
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

}  // namespace

void UiAnimationBindings::Register() {
  const TypeInfo& graphic = Graphic::StaticType();
  AnimationBindings::Register(graphic, "color.r", &SetChannel<&Color::r>, &GetChannel<&Color::r>);
  AnimationBindings::Register(graphic, "color.g", &SetChannel<&Color::g>, &GetChannel<&Color::g>);
  AnimationBindings::Register(graphic, "color.b", &SetChannel<&Color::b>, &GetChannel<&Color::b>);
  AnimationBindings::Register(graphic, "color.a", &SetChannel<&Color::a>, &GetChannel<&Color::a>);
  // Same channel as "color.a" under a second name.
  AnimationBindings::Register(graphic, "alpha", &SetChannel<&Color::a>, &GetChannel<&Color::a>);
  AnimationBindings::Register(CanvasGroup::StaticType(), "alpha", &SetGroupAlpha, &GetGroupAlpha);
}

}  // namespace dj
