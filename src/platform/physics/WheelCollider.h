// WheelCollider: a suspended, driven and braked wheel on the nearest Rigidbody above it.
// Each physics step it probes the ground along its local down axis from `center` (the top of
// the suspension travel), pushes the body with a spring-damper and applies slip-based tyre
// forces limited by a friction ellipse; its spin is integrated in sub-steps. See
// docs/physics.md for the model, the slip definitions and the units.
#pragma once

#include "platform/physics/Collider.h"
#include "platform/physics/JointSpring.h"
#include "platform/physics/WheelFrictionCurve.h"
#include "platform/physics/WheelHit.h"

namespace dj {

class WheelCollider : public Collider {
  DJ_TYPE(WheelCollider, Collider)
 public:
  Vector3 center;                    ///< m, local: wheel centre at full compression
  float radius = 0.5f;               ///< m
  float mass = 20;                   ///< kg; spin inertia = ½·mass·radius²
  float suspensionDistance = 0.3f;   ///< m of travel below `center`
  /// m above the contact point where tyre and suspension forces act (lower roll moments).
  float forceAppPointDistance = 0;
  JointSpring suspensionSpring{35000, 4500, 0.5f};
  float wheelDampingRate = 0.25f;    ///< N·m per rad/s of spin
  WheelFrictionCurve forwardFriction{0.4f, 1, 0.8f, 0.5f, 1};
  WheelFrictionCurve sidewaysFriction{0.2f, 1, 0.5f, 0.75f, 1};

  float motorTorque = 0;  ///< N·m about the axle, positive drives forwards
  float brakeTorque = 0;  ///< N·m, opposes the spin and never reverses it (negative = 0)
  float steerAngle = 0;   ///< degrees about the local up axis, positive turns right

  /// Signed spin in revolutions per minute (positive rolling forwards).
  float rpm() const;
  bool isGrounded() const { return grounded_; }
  /// The contact of the last step; false (and a zeroed hit) in the air.
  bool GetGroundHit(WheelHit& hit) const;
  /// World pose of the wheel: centre at its suspension position, rotated by steer and spin.
  void GetWorldPose(Vector3& position, Quaternion& rotation) const;
  /// Share of the body's mass this wheel carries at rest (kg), 0 without a body.
  float sprungMass() const { return sprungMass_; }
  /// Current extension below `center` (m, 0..suspensionDistance).
  float suspensionExtension() const { return extension_; }

  Vector3 ClosestPoint(Vector3 position) const override;

 protected:
  void DescribeShape(ShapeDesc& out) const override;
  Bounds ComputeBounds() const override;
  bool isWheel() const override { return true; }

 private:
  friend class PhysicsWorldImpl;
  float omega_ = 0;         // rad/s
  float spinAngle_ = 0;     // degrees, visual
  float extension_ = 0;     // m
  bool grounded_ = false;
  float sprungMass_ = 0;
  float lastBumpForce_ = 0; // N, the bump stop's share of the last step's load
  WheelHit hit_;
  bool warnedNoBody_ = false;
};

}  // namespace dj
