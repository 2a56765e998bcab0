// Raw images.
#include "platform/ui/RawImage.h"

#include "platform/core/Reflect.h"
#include "platform/render/Texture.h"

namespace dj {

// Registers the texture and the shown part of it under these names.
DJ_REGISTER(RawImage) {
  t.Field("texture", &RawImage::texture);
  t.Field("uvRect", &RawImage::uvRect);
}

}  // namespace dj
