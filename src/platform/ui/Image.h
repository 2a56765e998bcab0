// Image: a sprite (or plain colour when none) stretched over its rect, 9-sliced, or
// filled partway.
#pragma once

#include "platform/core/EnumNames.h"
#include "platform/ui/Graphic.h"

namespace dj {

class Sprite;

class Image : public Graphic {
  DJ_TYPE(Image, Graphic)
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical };

  Ref<Sprite> sprite;
  Type type = Type::Simple;
  bool preserveAspect = false;
  FillMethod fillMethod = FillMethod::Horizontal;
  float fillAmount = 1;  ///< 0..1 of a filled image

  void SetSprite(Sprite* s);
};

DJ_ENUM(Image::Type, "Simple", "Sliced", "Filled");
DJ_ENUM(Image::FillMethod, "Horizontal", "Vertical");

}  // namespace dj
