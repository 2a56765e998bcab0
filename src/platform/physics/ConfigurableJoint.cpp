// ConfigurableJoint: fields and the description the solver builds from.
#include "platform/physics/ConfigurableJoint.h"

#include "platform/core/Reflect.h"
#include "platform/physics/bullet/JointDesc.h"

namespace dj {

// Only the fields added here; axis, anchors and break limits are registered by Joint.
DJ_REGISTER(ConfigurableJoint) {
  t.Field("secondaryAxis", &ConfigurableJoint::secondaryAxis);
  t.Field("xMotion", &ConfigurableJoint::xMotion);
  t.Field("yMotion", &ConfigurableJoint::yMotion);
  t.Field("zMotion", &ConfigurableJoint::zMotion);
  t.Field("angularXMotion", &ConfigurableJoint::angularXMotion);
  t.Field("angularYMotion", &ConfigurableJoint::angularYMotion);
  t.Field("angularZMotion", &ConfigurableJoint::angularZMotion);
  t.Field("linearLimit", &ConfigurableJoint::linearLimit);
  t.Field("lowAngularXLimit", &ConfigurableJoint::lowAngularXLimit);
  t.Field("highAngularXLimit", &ConfigurableJoint::highAngularXLimit);
  t.Field("angularYLimit", &ConfigurableJoint::angularYLimit);
  t.Field("angularZLimit", &ConfigurableJoint::angularZLimit);
  t.Field("configuredInWorldSpace", &ConfigurableJoint::configuredInWorldSpace);
}

void ConfigurableJoint::Describe(JointDesc& out) const {
  // Starts from defaults so that nothing from an earlier use of `out` survives.
  out = JointDesc();
  out.secondaryAxis = secondaryAxis;
  // The casts pass on the enum's order: Locked 0, Limited 1, Free 2. Reordering
  // ConfigurableJointMotion would change these numbers without a compile error.
  out.linear[0] = static_cast<int>(xMotion);
  out.linear[1] = static_cast<int>(yMotion);
  out.linear[2] = static_cast<int>(zMotion);
  out.angular[0] = static_cast<int>(angularXMotion);
  out.angular[1] = static_cast<int>(angularYMotion);
  out.angular[2] = static_cast<int>(angularZMotion);
  // One limit serves all three linear axes. Limits are copied whatever the motions are, so a Free
  // or Locked axis still carries its numbers here.
  out.linearLimit = linearLimit.limit;
  out.linearBounce = linearLimit.bounciness;
  out.lowX = lowAngularXLimit.limit;
  out.highX = highAngularXLimit.limit;
  out.limitY = angularYLimit.limit;
  out.limitZ = angularZLimit.limit;
  // Angular x has two limits but a single bounce slot, so the two are averaged: 0.2 below and 0.6
  // above give 0.4. The y and z values pass through unchanged.
  out.angularBounce[0] = (lowAngularXLimit.bounciness + highAngularXLimit.bounciness) * 0.5f;
  out.angularBounce[1] = angularYLimit.bounciness;
  out.angularBounce[2] = angularZLimit.bounciness;
  out.worldSpace = configuredInWorldSpace;
}

}  // namespace dj
