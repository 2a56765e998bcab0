// STAND-IN, to be replaced: registration of the scene manager stand-in.
#include "flow/standins/ZVK_SceneManager.h"

#include "platform/core/Reflect.h"

namespace dj {

DJ_REGISTER(ZVK_SceneManager) { t.Field("activePlayerVehicle", &ZVK_SceneManager::activePlayerVehicle); }

}  // namespace dj
