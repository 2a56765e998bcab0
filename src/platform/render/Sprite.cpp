// Sprite: texture rectangles with pivots and 9-slice borders.
#include "platform/render/Sprite.h"

#include "platform/core/Reflect.h"
#include "platform/core/ReflectMath.h"

namespace dj {

// Exposes a sprite's fields to reflection by name and turns its pixel rectangle into texture
// coordinates, falling back to the whole texture when there is no usable texture or rectangle.
DJ_REGISTER(Sprite) {
  t.Field("texture", &Sprite::texture);
  t.Field("rect", &Sprite::rect);
  t.Field("pivot", &Sprite::pivot);
  t.Field("border", &Sprite::border);
  t.Field("pixelsPerUnit", &Sprite::pixelsPerUnit);
}

Sprite::Sprite(Texture* tex) : texture(tex) {
  // With a null texture the rect stays zero, which uvRect() reads as the whole texture.
  if (tex) rect = Rect(0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height()));
}

Sprite::Sprite(Texture* tex, Rect r, Vector2 p, Vector4 b) : texture(tex), rect(r), pivot(p), border(b) {}

Vector4 Sprite::uvRect() const {
  Texture* tex = texture.get();
  if (!tex || tex->width() == 0 || tex->height() == 0) return {0, 0, 1, 1};
  if (rect.width <= 0 || rect.height <= 0) return {0, 0, 1, 1};  // unset rect: whole texture
  float w = static_cast<float>(tex->width()), h = static_cast<float>(tex->height());
  // A 32x32 rect at (64, 0) in a 128x64 texture gives (0.5, 0, 0.75, 0.5).
  return {rect.x / w, rect.y / h, rect.xMax() / w, rect.yMax() / h};
}

}  // namespace dj
