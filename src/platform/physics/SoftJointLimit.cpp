// SoftJointLimit: field registration.
#include "platform/physics/SoftJointLimit.h"

#include "platform/core/Reflect.h"

namespace dj {

// Pairs each float of a joint limit with the name that reflection uses to find it.
DJ_REGISTER_RECORD(SoftJointLimit) {
  t.Field("limit", &SoftJointLimit::limit);
  t.Field("bounciness", &SoftJointLimit::bounciness);
  t.Field("contactDistance", &SoftJointLimit::contactDistance);
}

}  // namespace dj
