// ZVK_DetachablePart: a body panel (hood, trunk, door, bumper) hanging on a configurable
// joint. It starts locked, comes loose (free in its captured motions) when its strength
// falls to `loosePoint` and, when breakable, falls off at `detachPoint`: the joint goes,
// the part leaves the vehicle with its collider on and is deactivated some seconds later.
// The vehicle's damage record lowers the strength and asks it to repair.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"
#include "platform/core/Handle.h"
#include "platform/core/TypeInfo.h"
#include "platform/core/math/Quaternion.h"
#include "platform/physics/ConfigurableJoint.h"

namespace dj {

class Collider;
class Rigidbody;
class Transform;

/// The joint settings of a detachable part, captured at start and given back on repair.
struct ZVK_Joint {
  DJ_RECORD(ZVK_Joint)
  Ref<Rigidbody> connectedBody;
  Vector3 anchor;
  Vector3 axis;
  ConfigurableJointMotion jointMotionAngularX = ConfigurableJointMotion::Locked;
  ConfigurableJointMotion jointMotionAngularY = ConfigurableJointMotion::Locked;
  ConfigurableJointMotion jointMotionAngularZ = ConfigurableJointMotion::Locked;
  ConfigurableJointMotion jointMotionX = ConfigurableJointMotion::Locked;
  ConfigurableJointMotion jointMotionY = ConfigurableJointMotion::Locked;
  ConfigurableJointMotion jointMotionZ = ConfigurableJointMotion::Locked;
  SoftJointLimit linearLimit, lowAngularXLimit, highAngularXLimit, angularYLimit, angularZLimit;
  Vector3 orgLocalPosition;
  Quaternion orgLocalRotation;
  Ref<SceneObject> orgParent;

  void GetProperties(const ConfigurableJoint& joint);
  void SetProperties(ConfigurableJoint& joint) const;
  static void LockPart(ConfigurableJoint& joint);
};

class ZVK_DetachablePart : public Component {
  DJ_TYPE(ZVK_DetachablePart, Component)
 public:
  enum class DetachablePartType { Hood, Trunk, Door, Bumper_F, Bumper_R };

  Ref<ConfigurableJoint> _joint;
  Ref<Rigidbody> _rigid;
  ZVK_Joint jointProperties;
  bool hasJointProperties = false;
  Ref<SceneObject> COM;
  Ref<Collider> partCollider;
  DetachablePartType partType = DetachablePartType::Hood;
  bool lockAtStart = true;
  float strength = 100;
  float orgStrength = 100;
  bool isBreakable = true;
  bool broken = false;
  int loosePoint = 65;
  int detachPoint = 0;
  float deactiveAfterSeconds = 5;
  Vector3 addTorqueAfterLoose;

  /// The cached joint, else the first configurable joint here or above (inactive too).
  ConfigurableJoint* Joint();
  Rigidbody* Rigid();

  void Start() override;
  void Update() override;

  /// Lowers the strength by 10 × damage (not below 0) and checks the joint.
  void OnCollision(float damage);
  void CheckJoint();
  void OnRepair();
  void GetJointProperties();

 private:
  Sequence LockAfterStep();
  Sequence DeactivateLater();
};

DJ_ENUM(ZVK_DetachablePart::DetachablePartType, "Hood", "Trunk", "Door", "Bumper_F", "Bumper_R");

}  // namespace dj
