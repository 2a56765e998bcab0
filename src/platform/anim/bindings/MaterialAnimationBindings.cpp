// MaterialAnimationBindings: one setter/getter pair per standard material property,
// instantiated from the property name so a frame's write is a lookup, not a parse.
#include "platform/anim/bindings/MaterialAnimationBindings.h"

#include <string>

#include "platform/anim/AnimationBindings.h"
#include "platform/render/Renderer.h"

namespace dj {

namespace {

// Exposes a fixed set of material properties to clips, with one setter and getter instantiated for
// each property name. Register builds the "material." names, and the functions then fetch the
// renderer's material on each call, so a replaced material is picked up. The names are arrays
// rather than literals in place because a string literal cannot be a template argument.
constexpr char kColor[] = "_Color";
constexpr char kBaseColor[] = "_BaseColor";
constexpr char kEmissionColor[] = "_EmissionColor";
constexpr char kGlowColor[] = "_GlowColor";
constexpr char kGlowPower[] = "_GlowPower";
constexpr char kGlossiness[] = "_Glossiness";
constexpr char kMetallic[] = "_Metallic";
constexpr char kClearCoat[] = "_ClearCoat";
constexpr char kBumpScale[] = "_BumpScale";
constexpr char kDetailScale[] = "_DetailScale";

// Reads the whole colour, changes one channel and writes it back, so separate curves for r, g, b
// and a combine: setting r to 0.5 keeps the g, b and a already in the material.
template <const char* Name, float Color::*Channel>
void SetColorChannel(Component& c, float v) {
  Material* m = static_cast<Renderer&>(c).material();
  if (!m) return;
  Color col = m->GetColor(Name);
  col.*Channel = v;
  m->SetColor(Name, col);
}
// Reads go through sharedMaterial() rather than the instance accessor the setters use, and give 0
// when there is no material.
template <const char* Name, float Color::*Channel>
float GetColorChannel(const Component& c) {
  const Material* m = static_cast<const Renderer&>(c).sharedMaterial();
  return m ? m->GetColor(Name).*Channel : 0.0f;
}
template <const char* Name>
void SetFloatProperty(Component& c, float v) {
  if (Material* m = static_cast<Renderer&>(c).material()) m->SetFloat(Name, v);
}
template <const char* Name>
float GetFloatProperty(const Component& c) {
  const Material* m = static_cast<const Renderer&>(c).sharedMaterial();
  return m ? m->GetFloat(Name) : 0.0f;
}

template <const char* Name>
void RegisterColor(const TypeInfo& type) {
  // For kColor this gives "material._Color", and the four registrations below add the channel
  // suffix, as in "material._Color.r".
  const std::string p = std::string("material.") + Name;
  AnimationBindings::Register(type, p + ".r", &SetColorChannel<Name, &Color::r>, &GetColorChannel<Name, &Color::r>);
  AnimationBindings::Register(type, p + ".g", &SetColorChannel<Name, &Color::g>, &GetColorChannel<Name, &Color::g>);
  AnimationBindings::Register(type, p + ".b", &SetColorChannel<Name, &Color::b>, &GetColorChannel<Name, &Color::b>);
  AnimationBindings::Register(type, p + ".a", &SetColorChannel<Name, &Color::a>, &GetColorChannel<Name, &Color::a>);
}
template <const char* Name>
void RegisterFloat(const TypeInfo& type) {
  AnimationBindings::Register(type, std::string("material.") + Name, &SetFloatProperty<Name>, &GetFloatProperty<Name>);
}

[[maybe_unused]] const bool gRegistered = (MaterialAnimationBindings::Register(), true);

}  // namespace

// A further property needs its own name constant above and a line here, using RegisterColor for
// four channels or RegisterFloat for a single value.
void MaterialAnimationBindings::Register() {
  const TypeInfo& renderer = Renderer::StaticType();
  RegisterColor<kColor>(renderer);
  RegisterColor<kBaseColor>(renderer);
  RegisterColor<kEmissionColor>(renderer);
  RegisterColor<kGlowColor>(renderer);
  RegisterFloat<kGlowPower>(renderer);
  RegisterFloat<kGlossiness>(renderer);
  RegisterFloat<kMetallic>(renderer);
  RegisterFloat<kClearCoat>(renderer);
  RegisterFloat<kBumpScale>(renderer);
  RegisterFloat<kDetailScale>(renderer);
}

}  // namespace dj
