// Rect clips.
#include "platform/ui/RectMask2D.h"

#include "platform/core/Reflect.h"

namespace dj {

DJ_REGISTER(RectMask2D) {}

}  // namespace dj
