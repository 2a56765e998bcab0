// Joint: connects the Rigidbody on its object to another body (or to a fixed point in the
// world when connectedBody is null). Subclasses say which motions are locked or limited.
// A joint without a Rigidbody on its object logs one error and does nothing.
#pragma once

#include <limits>

#include "platform/core/Component.h"
#include "platform/core/TypeInfo.h"
#include "platform/core/math/Vector.h"

namespace dj {

class Rigidbody;
class PhysicsWorld;
class PhysicsWorldImpl;
struct JointState;
struct JointDesc;

class Joint : public Component {
  DJ_TYPE(Joint, Component)
 public:
  ~Joint() override;

  Ref<Rigidbody> connectedBody;
  Vector3 anchor;                    ///< local point of this object where the joint sits
  Vector3 axis{1, 0, 0};             ///< local primary axis (the joint's x)
  /// Anchor in the connected body's local space (world space without a connected body).
  Vector3 connectedAnchor;
  /// Recompute connectedAnchor from `anchor` whenever the joint is (re)built, so the pose at
  /// that moment is the joint's rest pose.
  bool autoConfigureConnectedAnchor = true;
  float breakForce = std::numeric_limits<float>::infinity();   ///< N; beyond it the joint breaks
  float breakTorque = std::numeric_limits<float>::infinity();  ///< N·m
  bool enableCollision = false;      ///< let the two bodies collide with each other
  float massScale = 1;               ///< kept for data
  /// 0 makes the connected body ignore this joint (it drags the other body along without
  /// feeling it); other values act as 1.
  float connectedMassScale = 1;

  /// True once the joint broke (it is then destroyed at the end of the frame).
  bool broken() const { return broken_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  /// Motions and limits of this joint kind.
  virtual void Describe(JointDesc& out) const;

 private:
  friend class PhysicsWorldImpl;
  JointState* state_ = nullptr;
  PhysicsWorld* world_ = nullptr;
  bool broken_ = false;
};

}  // namespace dj
