// RawImage: a texture (a render texture, such as the minimap camera's) over its rect.
#pragma once

#include "platform/core/math/Rect.h"
#include "platform/ui/Graphic.h"

namespace dj {

class Texture;

class RawImage : public Graphic {
  DJ_TYPE(RawImage, Graphic)
 public:
  Ref<Texture> texture;
  /// Part of the texture shown, in texture coordinates.
  Rect uvRect{0, 0, 1, 1};
};

}  // namespace dj
