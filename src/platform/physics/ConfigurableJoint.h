// ConfigurableJoint: six motions (three linear, three angular about the joint frame given by
// axis and secondaryAxis), each locked, limited or free. Linear limits are a box of
// ±linearLimit.limit on the limited axes; angular x has low/high limits, y and z symmetric
// ones (y is kept below 90°). Changes of motions and limits apply at the next step; changes of
// bodies, anchors or axes rebuild the joint (re-anchoring at the current pose).
#pragma once

#include "platform/core/EnumNames.h"
#include "platform/physics/Joint.h"
#include "platform/physics/SoftJointLimit.h"

namespace dj {

enum class ConfigurableJointMotion { Locked, Limited, Free };
DJ_ENUM(ConfigurableJointMotion, "Locked", "Limited", "Free");

class ConfigurableJoint : public Joint {
  DJ_TYPE(ConfigurableJoint, Joint)
 public:
  Vector3 secondaryAxis{0, 1, 0};  ///< local; the joint's y (made orthogonal to axis)
  ConfigurableJointMotion xMotion = ConfigurableJointMotion::Free;
  ConfigurableJointMotion yMotion = ConfigurableJointMotion::Free;
  ConfigurableJointMotion zMotion = ConfigurableJointMotion::Free;
  ConfigurableJointMotion angularXMotion = ConfigurableJointMotion::Free;
  ConfigurableJointMotion angularYMotion = ConfigurableJointMotion::Free;
  ConfigurableJointMotion angularZMotion = ConfigurableJointMotion::Free;
  SoftJointLimit linearLimit;              ///< m
  SoftJointLimit lowAngularXLimit;         ///< degrees (≤ 0)
  SoftJointLimit highAngularXLimit;        ///< degrees (≥ 0)
  SoftJointLimit angularYLimit;            ///< degrees, ±
  SoftJointLimit angularZLimit;            ///< degrees, ±
  /// The joint frame's axes are read in world space instead of the object's local space
  /// (only at build time).
  bool configuredInWorldSpace = false;

 protected:
  void Describe(JointDesc& out) const override;
};

}  // namespace dj
