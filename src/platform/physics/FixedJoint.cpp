// FixedJoint: every motion locked.
#include "platform/physics/FixedJoint.h"

#include "platform/core/Reflect.h"
#include "platform/physics/bullet/JointDesc.h"

namespace dj {

DJ_REGISTER(FixedJoint) {}

void FixedJoint::Describe(JointDesc& out) const { out = JointDesc(); }

}  // namespace dj
