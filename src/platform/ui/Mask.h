// Mask: clips its children like RectMask2D (a rect clip; the mask graphic's shape is
// not used for clipping).
#pragma once

#include "platform/ui/RectMask2D.h"

namespace dj {

class Mask : public RectMask2D {
  DJ_TYPE(Mask, RectMask2D)
 public:
  /// Draw the mask's own graphic (it is always drawn; the flag is kept for scene files).
  bool showMaskGraphic = true;
};

}  // namespace dj
