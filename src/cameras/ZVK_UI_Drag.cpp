// ZVK_UI_Drag: hands drags of the full-screen drag area to the active chase camera.
#include "cameras/ZVK_UI_Drag.h"

#include "cameras/ZVK_Camera.h"
#include "platform/core/Reflect.h"

namespace dj {

DJ_REGISTER(ZVK_UI_Drag) {}

void ZVK_UI_Drag::OnDrag(PointerEventData& data) {
  if (ZVK_Camera* cam = ZVK_Camera::PlayerCamera()) cam->OnDrag(static_cast<const PointerEventData&>(data));
}

}  // namespace dj
