// Sprite: a rectangle of a texture with a pivot and a 9-slice border, drawn by UI
// images and lens flares. Generated sprites (stars, coins, buttons...) come from
// ArtGenerator so the game needs no image files.
#pragma once

#include "platform/core/Asset.h"
#include "platform/core/math/Rect.h"
#include "platform/core/math/Vector.h"
#include "platform/render/Texture.h"

namespace dj {

class Sprite : public Asset {
  DJ_TYPE(Sprite, Asset)
 public:
  Sprite() = default;
  /// A sprite over the whole texture with a centred pivot.
  explicit Sprite(Texture* texture);
  Sprite(Texture* texture, Rect rect, Vector2 pivot = {0.5f, 0.5f}, Vector4 border = {});

  Ref<Texture> texture;
  /// Pixel rectangle in the texture, from the bottom-left.
  Rect rect{0, 0, 0, 0};
  /// Normalised pivot within the rect (0,0 bottom-left).
  Vector2 pivot{0.5f, 0.5f};
  /// 9-slice border in pixels: x left, y bottom, z right, w top.
  Vector4 border{};
  /// Texture pixels per world or canvas unit at scale 1.
  float pixelsPerUnit = 100;

  /// The rect as texture coordinates (uMin, vMin, uMax, vMax).
  Vector4 uvRect() const;
  bool hasBorder() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }
};

}  // namespace dj
