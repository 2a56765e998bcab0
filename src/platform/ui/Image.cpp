// Images.
#include "platform/ui/Image.h"

#include "platform/core/Reflect.h"
#include "platform/render/Sprite.h"

namespace dj {

// Lists the image's fields by name for reflection, and lets code swap the sprite by storing a new
// reference.
DJ_REGISTER(Image) {
  t.Field("sprite", &Image::sprite);
  t.Field("type", &Image::type);
  t.Field("preserveAspect", &Image::preserveAspect);
  t.Field("fillMethod", &Image::fillMethod);
  t.Field("fillAmount", &Image::fillAmount);
}

void Image::SetSprite(Sprite* s) { sprite = s; }

}  // namespace dj
