// JointSpring: field registration.
#include "platform/physics/JointSpring.h"

#include "platform/core/Reflect.h"

namespace dj {

DJ_REGISTER_RECORD(JointSpring) {
  t.Field("spring", &JointSpring::spring);
  t.Field("damper", &JointSpring::damper);
  t.Field("targetPosition", &JointSpring::targetPosition);
}

}  // namespace dj
