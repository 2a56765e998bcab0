// WheelHit: field registration (wheels keep their last hit as dumped state).
#include "platform/physics/WheelHit.h"

#include "platform/core/Reflect.h"
#include "platform/physics/Collider.h"

namespace dj {

DJ_REGISTER_RECORD(WheelHit) {
  t.Field("point", &WheelHit::point);
  t.Field("normal", &WheelHit::normal);
  t.Field("forwardDir", &WheelHit::forwardDir);
  t.Field("sidewaysDir", &WheelHit::sidewaysDir);
  t.Field("force", &WheelHit::force);
  t.Field("forwardSlip", &WheelHit::forwardSlip);
  t.Field("sidewaysSlip", &WheelHit::sidewaysSlip);
  t.Field("collider", &WheelHit::collider);
}

}  // namespace dj
