// Material: named properties, keywords and the default material.
#include "platform/render/Material.h"

#include <algorithm>

#include "platform/core/Reflect.h"
#include "platform/render/BuiltinAsset.h"
#include "platform/core/ReflectMath.h"

namespace dj {

// Nested records register under flat names.
using MaterialColorProperty = Material::ColorProperty;
using MaterialFloatProperty = Material::FloatProperty;
using MaterialTextureProperty = Material::TextureProperty;

// Stores a material's settings as lists of named colours, floats and textures plus keywords,
// searched linearly by name. Getters return a fallback for a missing name, while setters add the
// entry. Setters, keyword calls and assignment raise version_; writing to the lists directly does
// not. emission combines keywords with properties, and SameAs compares contents. The registrations
// list the same fields by name for reflection.
DJ_REGISTER_RECORD(MaterialColorProperty) {
  t.Field("name", &MaterialColorProperty::name);
  t.Field("value", &MaterialColorProperty::value);
}
DJ_REGISTER_RECORD(MaterialFloatProperty) {
  t.Field("name", &MaterialFloatProperty::name);
  t.Field("value", &MaterialFloatProperty::value);
}
DJ_REGISTER_RECORD(MaterialTextureProperty) {
  t.Field("name", &MaterialTextureProperty::name);
  t.Field("texture", &MaterialTextureProperty::texture);
  t.Field("offset", &MaterialTextureProperty::offset);
  t.Field("scale", &MaterialTextureProperty::scale);
}
DJ_REGISTER(Material) {
  t.Field("shader", &Material::shader);
  t.Field("renderMode", &Material::renderMode);
  t.Field("doubleSided", &Material::doubleSided);
  t.Field("renderQueueOffset", &Material::renderQueueOffset);
  t.Field("colors", &Material::colors);
  t.Field("floats", &Material::floats);
  t.Field("textures", &Material::textures);
  t.Field("keywords", &Material::keywords);
}

namespace {
// HasProperty reports these names as present even when nothing is stored under them; the getters
// then return their fallbacks.
bool AlwaysHas(std::string_view n) {
  return n == "_Color" || n == "_BaseColor" || n == "_MainTex" || n == "_EmissionColor" || n == "_GlowColor" ||
         n == "_GlowPower";
}
}  // namespace

Material::Material() = default;

// The base is default-constructed rather than copied; operator= then brings over the name and the
// settings.
Material::Material(const Material& o) : Asset() { *this = o; }

Material& Material::operator=(const Material& o) {
  if (this == &o) return *this;
  SetName(o.name());
  shader = o.shader;
  renderMode = o.renderMode;
  doubleSided = o.doubleSided;
  renderQueueOffset = o.renderQueueOffset;
  colors = o.colors;
  floats = o.floats;
  textures = o.textures;
  keywords = o.keywords;
  // Raises this material's own counter instead of taking over o's, so a reader that remembers the
  // old number sees a change even if both counters were equal.
  ++version_;
  return *this;
}

Material::Material(Shader s, Color c) : shader(s) { SetColor("_Color", c); }

// The pointer leads into the vector, so adding a colour can invalidate it.
Material::ColorProperty* Material::FindColor(std::string_view n) {
  for (auto& p : colors)
    if (p.name == n) return &p;
  return nullptr;
}
const Material::ColorProperty* Material::FindColor(std::string_view n) const {
  // The cast lets both overloads share one search; the search itself modifies nothing.
  return const_cast<Material*>(this)->FindColor(n);
}
Material::TextureProperty* Material::FindTexture(std::string_view n) {
  for (auto& p : textures)
    if (p.name == n) return &p;
  return nullptr;
}
const Material::TextureProperty* Material::FindTexture(std::string_view n) const {
  return const_cast<Material*>(this)->FindTexture(n);
}

// _Color wins over _BaseColor when both are stored, and white stands in when neither is.
Color Material::color() const {
  if (auto* p = FindColor("_Color")) return p->value;
  if (auto* p = FindColor("_BaseColor")) return p->value;
  return Color::white();
}

bool Material::HasProperty(std::string_view n) const {
  if (AlwaysHas(n) || FindColor(n) || FindTexture(n)) return true;
  return std::any_of(floats.begin(), floats.end(), [&](const FloatProperty& f) { return f.name == n; });
}

Color Material::GetColor(std::string_view n) const {
  if (auto* p = FindColor(n)) return p->value;
  // Either main colour name can answer for the other: with just _Color stored, asking for
  // _BaseColor returns it. Other missing names give black.
  if (n == "_Color" || n == "_BaseColor") return color();
  return Color::black();
}

void Material::SetColor(std::string_view n, Color v) {
  if (auto* p = FindColor(n)) p->value = v;
  else colors.push_back({std::string(n), v});
  ++version_;
}

float Material::GetFloat(std::string_view n) const {
  for (auto& f : floats)
    if (f.name == n) return f.value;
  // A missing float reads as 0, the same as a stored 0; HasProperty tells them apart for names
  // outside AlwaysHas.
  return 0;
}

void Material::SetFloat(std::string_view n, float v) {
  for (auto& f : floats)
    if (f.name == n) {
      f.value = v;
      ++version_;
      return;
    }
  floats.push_back({std::string(n), v});
  ++version_;
}

Texture* Material::GetTexture(std::string_view n) const {
  auto* p = FindTexture(n);
  return p ? p->texture.get() : nullptr;
}

void Material::SetTexture(std::string_view n, Texture* tex) {
  // An existing entry keeps its offset and scale when the texture is replaced; a new one starts at
  // offset 0 and scale 1.
  if (auto* p = FindTexture(n)) p->texture = tex;
  else textures.push_back({std::string(n), tex, {0, 0}, {1, 1}});
  ++version_;
}

Vector2 Material::GetTextureOffset(std::string_view n) const {
  auto* p = FindTexture(n);
  return p ? p->offset : Vector2{0, 0};
}
void Material::SetTextureOffset(std::string_view n, Vector2 o) {
  // Creates an entry with a null texture, so the offset can be set before the texture. The lookup
  // is repeated afterwards because the entry may be new.
  if (!FindTexture(n)) textures.push_back({std::string(n), nullptr, {0, 0}, {1, 1}});
  FindTexture(n)->offset = o;
  ++version_;
}
Vector2 Material::GetTextureScale(std::string_view n) const {
  auto* p = FindTexture(n);
  return p ? p->scale : Vector2{1, 1};
}
void Material::SetTextureScale(std::string_view n, Vector2 s) {
  if (!FindTexture(n)) textures.push_back({std::string(n), nullptr, {0, 0}, {1, 1}});
  FindTexture(n)->scale = s;
  ++version_;
}

void Material::EnableKeyword(std::string_view k) {
  // Keeps the list free of duplicates. The version rises even if the keyword was already on.
  if (!IsKeywordEnabled(k)) keywords.emplace_back(k);
  ++version_;
}
void Material::DisableKeyword(std::string_view k) {
  std::erase_if(keywords, [&](const std::string& s) { return s == k; });
  ++version_;
}
bool Material::IsKeywordEnabled(std::string_view k) const {
  return std::find(keywords.begin(), keywords.end(), k) != keywords.end();
}

// Adds up to two sources, each switched by its own keyword; a property without its keyword has no
// effect. Alpha is reset at the end, so the result carries light in RGB alone.
Color Material::emission() const {
  Color e{0, 0, 0, 0};
  if (IsKeywordEnabled("_EMISSION")) e = e + GetColor("_EmissionColor");
  // A missing _GlowPower reads as 0 and a negative one is raised to 0, so the glow can add light
  // but not take it away.
  if (IsKeywordEnabled("GLOW_ON")) e = e + GetColor("_GlowColor") * std::max(0.0f, GetFloat("_GlowPower"));
  e.a = 0;
  return e;
}

// Ignores the name and version. Equal list sizes plus a lookup by name make the order of
// properties irrelevant, but keywords are compared in order, so the same two enabled in reverse
// count as different.
bool Material::SameAs(const Material& o) const {
  if (shader != o.shader || renderMode != o.renderMode || doubleSided != o.doubleSided ||
      renderQueueOffset != o.renderQueueOffset || colors.size() != o.colors.size() ||
      floats.size() != o.floats.size() || textures.size() != o.textures.size() || keywords != o.keywords)
    return false;
  for (auto& c : colors) {
    auto* p = o.FindColor(c.name);
    if (!p || !(p->value == c.value)) return false;
  }
  for (auto& f : floats)
    if (o.GetFloat(f.name) != f.value || !o.HasProperty(f.name)) return false;
  for (auto& t : textures) {
    auto* p = o.FindTexture(t.name);
    // Textures are compared by pointer, so two separate textures with the same pixels count as
    // different.
    if (!p || p->texture.get() != t.texture.get() || !(p->offset == t.offset) || !(p->scale == t.scale)) return false;
  }
  return true;
}

Material* Material::Default() {
  return BuiltinAsset<Material>("builtin/Default-Material", [] {
    auto m = std::make_unique<Material>(Shader::Lit, Color(0.8f, 0.8f, 0.8f, 1));
    m->SetName("Default-Material");
    return m;
  });
}

}  // namespace dj
