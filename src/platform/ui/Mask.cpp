// Masks.
#include "platform/ui/Mask.h"

#include "platform/core/Reflect.h"

namespace dj {

// Lists the one field that Mask adds to RectMask2D.
DJ_REGISTER(Mask) { t.Field("showMaskGraphic", &Mask::showMaskGraphic); }

}  // namespace dj
