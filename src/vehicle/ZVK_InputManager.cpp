// ZVK_InputManager: the shared input record and command events of the vehicle package.
#include "vehicle/ZVK_InputManager.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"

namespace dj {

DJ_REGISTER(ZVK_InputManager) {
  t.State("inputs", &ZVK_InputManager::inputs);
  t.State("gyroUsed", &ZVK_InputManager::gyroUsed);
  t.State("eventsSubscribed", &ZVK_InputManager::eventsSubscribed);
}

void ZVK_InputManager::Awake() {
  if (!Claim(this)) {
    Engine::Get().Destroy(gameObject());
    return;
  }
  inputs = ZVK_Inputs{};
}

}  // namespace dj
