// STAND-IN, to be replaced: registration of the minimap icon controller stand-in.
#include "flow/standins/MinimapUIController.h"

#include "platform/core/Reflect.h"

namespace dj {

DJ_REGISTER(MinimapUIController) { t.Method("SetPlayer", &MinimapUIController::SetPlayer); }

}  // namespace dj
