// Material: how a renderer's surface is shaded: a shader (lit or unlit), a blend mode,
// named colours, floats and textures (with offset and scale), and keywords. Copies are
// independent instances (Renderer::material() makes one on first use).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/EnumNames.h"
#include "platform/core/math/Color.h"
#include "platform/core/math/Vector.h"
#include "platform/render/Texture.h"

namespace dj {

class Material : public Asset {
  DJ_TYPE(Material, Asset)
 public:
  enum class Shader {
    Lit,       ///< forward lighting with the nearest lights, shadows, fog
    Unlit,     ///< colour × texture × vertex colour, fog
    Particle,  ///< unlit, vertex colour, no depth write (particles, trails, flares)
    Text,      ///< unlit, atlas alpha (3D text labels)
  };
  enum class RenderMode {
    Opaque,
    Transparent,  ///< alpha blended, drawn after opaque back to front, no depth write
    Additive,     ///< added to the frame (glows), no depth write
  };

  struct ColorProperty {
    DJ_RECORD(ColorProperty)
    std::string name;
    Color value{1, 1, 1, 1};
  };
  struct FloatProperty {
    DJ_RECORD(FloatProperty)
    std::string name;
    float value = 0;
  };
  struct TextureProperty {
    DJ_RECORD(TextureProperty)
    std::string name;
    Ref<Texture> texture;
    Vector2 offset{0, 0};
    Vector2 scale{1, 1};
  };

  Material();
  /// An independent copy (same name, properties and keywords).
  Material(const Material& other);
  Material& operator=(const Material& other);
  /// A material with this shader and main colour.
  explicit Material(Shader shader, Color color = {1, 1, 1, 1});

  // Editor fields.
  Shader shader = Shader::Lit;
  RenderMode renderMode = RenderMode::Opaque;
  bool doubleSided = false;
  /// Draw order within a blend mode (lower first); 0 is the default queue.
  int renderQueueOffset = 0;
  std::vector<ColorProperty> colors;
  std::vector<FloatProperty> floats;
  std::vector<TextureProperty> textures;
  std::vector<std::string> keywords;

  /// Main colour (`_Color`, else `_BaseColor`); white when neither is set.
  Color color() const;
  void SetColor(Color c) { SetColor("_Color", c); }
  Texture* mainTexture() const { return GetTexture("_MainTex"); }
  void SetMainTexture(Texture* t) { SetTexture("_MainTex", t); }

  /// True when the property has been set or is one the shader always has
  /// (`_Color`, `_BaseColor`, `_MainTex`, `_EmissionColor`, `_GlowColor`, `_GlowPower`).
  bool HasProperty(std::string_view name) const;
  /// Reading an unset colour gives white for `_Color`/`_BaseColor`, black otherwise.
  Color GetColor(std::string_view name) const;
  void SetColor(std::string_view name, Color value);
  /// Unset floats read 0.
  float GetFloat(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  Texture* GetTexture(std::string_view name) const;
  void SetTexture(std::string_view name, Texture* texture);
  Vector2 GetTextureOffset(std::string_view name) const;
  void SetTextureOffset(std::string_view name, Vector2 offset);
  Vector2 GetTextureScale(std::string_view name) const;
  void SetTextureScale(std::string_view name, Vector2 scale);

  void EnableKeyword(std::string_view keyword);
  void DisableKeyword(std::string_view keyword);
  bool IsKeywordEnabled(std::string_view keyword) const;

  /// Emission the shader adds: `_EmissionColor` when `_EMISSION` is on, plus
  /// `_GlowColor` × `_GlowPower` when `GLOW_ON` is on.
  Color emission() const;
  bool isTransparent() const { return renderMode != RenderMode::Opaque; }
  /// Equal shader, modes and properties (names excluded).
  bool SameAs(const Material& other) const;
  /// Bumped on every change through the setters.
  uint32_t version() const { return version_; }

  /// A shared default lit white material ("Default-Material").
  static Material* Default();

 private:
  ColorProperty* FindColor(std::string_view name);
  const ColorProperty* FindColor(std::string_view name) const;
  TextureProperty* FindTexture(std::string_view name);
  const TextureProperty* FindTexture(std::string_view name) const;
  uint32_t version_ = 1;
};

DJ_ENUM(Material::Shader, "Lit", "Unlit", "Particle", "Text");
DJ_ENUM(Material::RenderMode, "Opaque", "Transparent", "Additive");

}  // namespace dj
