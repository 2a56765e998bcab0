// ZVK_WheelCamera: wheel mount point marker.
#include "cameras/ZVK_WheelCamera.h"

#include "platform/core/Reflect.h"

namespace dj {

DJ_REGISTER(ZVK_WheelCamera) {}

}  // namespace dj
