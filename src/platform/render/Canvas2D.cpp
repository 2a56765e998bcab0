// Canvas2D: records overlay quads into batches by texture, blend and clip.
#include "platform/render/Canvas2D.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Font.h"
#include "platform/render/Sprite.h"

namespace dj {

// Records overlay drawing as plain vertex and batch lists. The quad, sprite and text calls all end
// in AddQuad, which appends four vertices and either extends the last batch or opens a new one.
// Begin empties both lists, the clip stack and the blend mode, so it must come before a frame's
// drawing. Blend and clip are state read when a quad is added, so changing them later leaves
// recorded quads alone. Batches hold raw texture pointers, which must stay valid until the lists
// have been consumed.
Canvas2D::Affine Canvas2D::Affine::TRS(Vector2 t, float degrees, Vector2 s) {
  float r = degrees * kDeg2Rad;
  float cs = std::cos(r), sn = std::sin(r);
  // The columns are the images of the x and y axes. For 90 degrees and scale (2, 1), a, b, c, d
  // come to about 0, 2, -1, 0, so point (1, 0) lands at (0, 2) plus t.
  return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
}

// The product applies `o` first and this transform second, so a parent goes on the left and its
// child on the right.
Canvas2D::Affine Canvas2D::Affine::operator*(const Affine& o) const {
  return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d, a * o.tx + c * o.ty + tx,
          b * o.tx + d * o.ty + ty};
}

void Canvas2D::Begin(int width, int height) {
  width_ = width;
  height_ = height;
  vertices_.clear();
  batches_.clear();
  clips_.clear();
  blend_ = Blend::Alpha;
}

void Canvas2D::AddQuad(const Vector2 p[4], const Vector2 uv[4], Color32 color, Texture* texture) {
  if (color.a == 0) return;
  const bool clipped = !clips_.empty();
  Rect clip = clipped ? clips_.back() : Rect();
  // An empty clip hides everything, so no vertices or batch are recorded for it.
  if (clipped && (clip.width <= 0 || clip.height <= 0)) return;
  // Only the last batch is compared, which keeps the draw order: textures A, B, A give three
  // batches, because merging the two A runs would move a quad across B.
  if (batches_.empty() || batches_.back().texture != texture || batches_.back().blend != blend_ ||
      batches_.back().clipped != clipped || (clipped && !(batches_.back().clip == clip))) {
    Batch b;
    b.texture = texture;
    b.blend = blend_;
    b.clipped = clipped;
    b.clip = clip;
    b.firstVertex = static_cast<int>(vertices_.size());
    batches_.push_back(b);
  }
  for (int i = 0; i < 4; ++i) vertices_.push_back({p[i], uv[i], color});
  batches_.back().vertexCount += 4;
}

void Canvas2D::DrawQuad(const Rect& r, Color color, Texture* texture, Vector4 uv) {
  const Vector2 p[4] = {{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}};
  DrawQuad(p, color, texture, uv);
}

void Canvas2D::DrawQuad(const Vector2 corners[4], Color color, Texture* texture, Vector4 uv) {
  const Vector2 t[4] = {{uv.x, uv.y}, {uv.z, uv.y}, {uv.z, uv.w}, {uv.x, uv.w}};
  AddQuad(corners, t, Color32::FromColor(color), texture);
}

void Canvas2D::DrawQuad(const Rect& r, const Affine& xf, Color color, Texture* texture, Vector4 uv) {
  const Vector2 p[4] = {xf.Apply({r.x, r.y}), xf.Apply({r.xMax(), r.y}), xf.Apply({r.xMax(), r.yMax()}),
                        xf.Apply({r.x, r.yMax()})};
  DrawQuad(p, color, texture, uv);
}

void Canvas2D::DrawSprite(const Sprite& sprite, const Rect& r, Color color, bool sliced, float borderScale) {
  Texture* tex = sprite.texture.get();
  Vector4 uv = sprite.uvRect();
  if (!sliced || !sprite.hasBorder() || !tex) {
    DrawQuad(r, color, tex, uv);
    return;
  }
  // Nine patches: border pixels keep their size (scaled), the middle stretches.
  float tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
  Vector4 b = sprite.border;
  float l = b.x * borderScale, bo = b.y * borderScale, rr = b.z * borderScale, t = b.w * borderScale;
  // Shrink the borders when the rect is smaller than both together.
  float sx = (l + rr) > r.width && (l + rr) > 0 ? r.width / (l + rr) : 1;
  float sy = (bo + t) > r.height && (bo + t) > 0 ? r.height / (bo + t) : 1;
  // Both borders shrink by the same factor: with l = rr = 20 and a width of 30, sx is 0.75, each
  // border becomes 15 and the middle column has no width.
  l *= sx, rr *= sx, bo *= sy, t *= sy;
  const float xs[4] = {r.x, r.x + l, r.xMax() - rr, r.xMax()};
  const float ys[4] = {r.y, r.y + bo, r.yMax() - t, r.yMax()};
  // Texture coordinates use the unscaled border, so borderScale and shrinking change the size on
  // screen but not the texels sampled.
  const float us[4] = {uv.x, uv.x + b.x / tw, uv.z - b.z / tw, uv.z};
  const float vs[4] = {uv.y, uv.y + b.y / th, uv.w - b.w / th, uv.w};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
      DrawQuad(Rect::MinMaxRect(xs[i], ys[j], xs[i + 1], ys[j + 1]), color, tex, {us[i], vs[j], us[i + 1], vs[j + 1]});
    }
}

void Canvas2D::DrawTextLayout(const TextLayout& layout, Font& font, Color color, Vector2 offset) {
  Texture* atlas = font.atlas();
  Color32 tint = Color32::FromColor(color);
  // Colour glyphs keep their own colours and take only the opacity of the text colour.
  Color32 emojiTint(255, 255, 255, tint.a);
  for (const PlacedGlyph& g : layout.glyphs) {
    const Rect& q = g.quad;
    const Vector2 p[4] = {{q.x + offset.x, q.y + offset.y},
                          {q.xMax() + offset.x, q.y + offset.y},
                          {q.xMax() + offset.x, q.yMax() + offset.y},
                          {q.x + offset.x, q.yMax() + offset.y}};
    const Vector2 t[4] = {{g.uv.x, g.uv.y}, {g.uv.z, g.uv.y}, {g.uv.z, g.uv.w}, {g.uv.x, g.uv.w}};
    AddQuad(p, t, g.color ? emojiTint : tint, atlas);
  }
}

void Canvas2D::DrawText(std::string_view utf8, const Rect& rect, const TextStyle& style, Font* font) {
  Font* f = font ? font : Font::Default();
  if (!f || utf8.empty()) return;
  thread_local TextLayout layout;  // reused: per-frame text allocates nothing once warm
  TextRenderer::Layout(*f, utf8, rect, style, layout);
  DrawTextLayout(layout, *f, style.color);
}

Vector2 Canvas2D::MeasureText(std::string_view utf8, const TextStyle& style, float maxWidth, Font* font) {
  Font* f = font ? font : Font::Default();
  return f ? TextRenderer::Measure(*f, utf8, style, maxWidth) : Vector2{};
}

void Canvas2D::PushClipRect(const Rect& r) {
  if (clips_.empty()) {
    clips_.push_back(r);
    return;
  }
  const Rect& c = clips_.back();
  float x0 = std::max(c.x, r.x), y0 = std::max(c.y, r.y);
  float x1 = std::min(c.xMax(), r.xMax()), y1 = std::min(c.yMax(), r.yMax());
  // The far edges are clamped to the near ones, so disjoint rects give an empty clip, not a
  // negative one: 0..100 with 150..200 gives x0 = 150 and width 0. It is still pushed, so each
  // push keeps its matching pop.
  clips_.push_back(Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1)));
}

void Canvas2D::PopClipRect() {
  if (!clips_.empty()) clips_.pop_back();
}

}  // namespace dj
