// ZVK_WheelCamera: the wheel mount point of a vehicle for the chase camera's wheel mode.
// A marker with no behaviour.
#pragma once

#include "vehicle/controller/ZVK_Core.h"

namespace dj {

class ZVK_WheelCamera : public ZVK_Core {
  DJ_TYPE(ZVK_WheelCamera, ZVK_Core)
};

}  // namespace dj
