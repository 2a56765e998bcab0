// TextMesh: a 3D text label (names over vehicles, price tags in the world). Its glyphs
// are quads in the object's local xy plane, drawn with its own copy of the font material
// (Text shader, the font atlas as _MainTex), so recolouring one label changes only it.
#pragma once

#include <string>

#include "platform/core/EnumNames.h"
#include "platform/core/math/Color.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextRenderer.h"

namespace dj {

class Font;

class TextMesh : public Renderer {
  DJ_TYPE(TextMesh, Renderer)
 public:
  enum class Anchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

  std::string text;
  int fontSize = 48;            ///< raster size in pixels
  float characterSize = 0.1f;   ///< world units per 10 font pixels
  Anchor anchor = Anchor::MiddleCenter;
  TextStyle::HAlign alignment = TextStyle::HAlign::Center;
  float lineSpacing = 1;
  Color color{1, 1, 1, 1};
  /// Null: Font::Default().
  Ref<Font> font;

  void SetText(std::string t) { text = std::move(t); }
  void Awake() override;
  Bounds bounds() const override;
  bool hasBounds() const override { return !text.empty(); }
  const Mesh* CameraGeometry(const Camera& camera, Matrix4x4& localToWorld, Mesh& scratch) override;

 private:
  void Rebuild();
  const Mesh* Built(Matrix4x4& localToWorld);
  Mesh mesh_;
  std::string builtText_;
  int builtSize_ = -1, builtAnchor_ = -1, builtAlign_ = -1;
  float builtChar_ = -1, builtSpacing_ = -1;
  Color builtColor_{-1, -1, -1, -1};
  uint32_t builtAtlas_ = UINT32_MAX;
  const Font* builtFont_ = nullptr;
};

DJ_ENUM(TextMesh::Anchor, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight",
        "LowerLeft", "LowerCenter", "LowerRight");

}  // namespace dj
