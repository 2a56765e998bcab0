// Canvas2D: the overlay drawing API used by the UI after the 3D cameras: coloured and
// textured quads (by rect, four corners or a 2D transform), 9-slice sprites, text in a
// rect, and a clip-rect stack. Coordinates are pixels from the bottom-left, y up
// (the same as Camera::WorldToScreenPoint). Calls record vertices; the backend draws them.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/math/Color.h"
#include "platform/core/math/Rect.h"
#include "platform/core/math/Vector.h"
#include "platform/render/TextRenderer.h"
#include "platform/render/Texture.h"

namespace dj {

class Font;
class Sprite;

class Canvas2D {
 public:
  enum class Blend { Alpha, Additive };

  /// A 2D affine transform: p' = (a·x + c·y + tx, b·x + d·y + ty).
  struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    /// Translation, then rotation (degrees, counter-clockwise) and scale about the origin.
    static Affine TRS(Vector2 translation, float degrees, Vector2 scale);
    Affine operator*(const Affine& o) const;
  };

  struct Vertex {
    Vector2 position;
    Vector2 uv;
    Color32 color;
  };
  /// A run of vertices (quads of 4) with one texture, blend and clip.
  struct Batch {
    Texture* texture = nullptr;  ///< null: white
    Blend blend = Blend::Alpha;
    bool clipped = false;
    Rect clip{};
    int firstVertex = 0;
    int vertexCount = 0;
  };

  Canvas2D() = default;
  /// Clears the lists and sets the target size in pixels.
  void Begin(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }

  /// A quad over `rect`; `uv` gives uMin, vMin, uMax, vMax of the texture (null: white).
  void DrawQuad(const Rect& rect, Color color, Texture* texture = nullptr, Vector4 uv = {0, 0, 1, 1});
  /// A quad through four corners in order bottom-left, bottom-right, top-right, top-left.
  void DrawQuad(const Vector2 corners[4], Color color, Texture* texture = nullptr, Vector4 uv = {0, 0, 1, 1});
  /// `local` transformed by `transform` (rotated and scaled quads).
  void DrawQuad(const Rect& local, const Affine& transform, Color color, Texture* texture = nullptr,
                Vector4 uv = {0, 0, 1, 1});
  /// A sprite stretched over `rect`, or 9-sliced when `sliced` and the sprite has a border
  /// (`borderScale` scales the border's pixel size).
  void DrawSprite(const Sprite& sprite, const Rect& rect, Color color, bool sliced = false, float borderScale = 1);
  /// Text laid out inside `rect` (see TextRenderer::Layout). Null font: Font::Default().
  void DrawText(std::string_view utf8, const Rect& rect, const TextStyle& style, Font* font = nullptr);
  /// Pre-computed layout, offset by `offset` pixels.
  void DrawTextLayout(const TextLayout& layout, Font& font, Color color, Vector2 offset = {});
  Vector2 MeasureText(std::string_view utf8, const TextStyle& style, float maxWidth = 0, Font* font = nullptr);

  /// Restricts drawing to `rect` intersected with the current clip until PopClipRect.
  void PushClipRect(const Rect& rect);
  void PopClipRect();
  void SetBlend(Blend blend) { blend_ = blend; }

  const std::vector<Vertex>& vertices() const { return vertices_; }
  const std::vector<Batch>& batches() const { return batches_; }

 private:
  void AddQuad(const Vector2 p[4], const Vector2 uv[4], Color32 color, Texture* texture);
  int width_ = 0, height_ = 0;
  Blend blend_ = Blend::Alpha;
  std::vector<Rect> clips_;
  std::vector<Vertex> vertices_;
  std::vector<Batch> batches_;
};

}  // namespace dj
