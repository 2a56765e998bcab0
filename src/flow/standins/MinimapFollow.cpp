// STAND-IN, to be replaced: registration of the minimap follow stand-in.
#include "flow/standins/MinimapFollow.h"

#include "platform/core/Reflect.h"

namespace dj {

DJ_REGISTER(MinimapFollow) {
  t.Field("target", &MinimapFollow::target);
  t.Field("offset", &MinimapFollow::offset);
  t.Method("SetTarget", &MinimapFollow::SetTarget);
}

}  // namespace dj
