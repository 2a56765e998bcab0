// Rigidbody: makes its object (and the colliders on it and below it) move under physics.
// Setting fields takes effect before the next step; velocities and forces act at once on the
// simulated body. Units: kg, m, s, N, N·m; angular values in rad/s.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"
#include "platform/core/TypeInfo.h"
#include "platform/core/math/Quaternion.h"

namespace dj {

class PhysicsWorld;
class PhysicsWorldImpl;
struct BodyState;

/// How AddForce and friends read their argument.
enum class ForceMode {
  Force,           ///< N (or N·m), continuous over the next step, scaled by mass
  Acceleration,    ///< m/s² (or rad/s²), continuous, independent of mass
  Impulse,         ///< N·s (or N·m·s), instant
  VelocityChange,  ///< m/s (or rad/s), instant, independent of mass
};
/// How the object's transform follows the body between physics steps.
enum class RigidbodyInterpolation {
  None,         ///< the transform jumps at each step
  Interpolate,  ///< shows the pose between the last two steps (one step behind)
  Extrapolate,  ///< predicts the pose from the last step's velocity
};
enum class CollisionDetectionMode { Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative };

DJ_ENUM(ForceMode, "Force", "Acceleration", "Impulse", "VelocityChange");
DJ_ENUM(RigidbodyInterpolation, "None", "Interpolate", "Extrapolate");
DJ_ENUM(CollisionDetectionMode, "Discrete", "Continuous", "ContinuousDynamic", "ContinuousSpeculative");

class Rigidbody : public Component {
  DJ_TYPE(Rigidbody, Component)
 public:
  ~Rigidbody() override;

  /// kg; values below 1e-4 read as 1e-4. A mass that is not a positive finite number is
  /// refused before the next step: one error naming the object, and the field goes back
  /// to the last valid mass (a new body gets 1 kg, or with wheels the least mass their
  /// springs carry steadily).
  float mass = 1;
  float drag = 0;                  ///< 1/s: v ← v / (1 + drag·dt) every step
  float angularDrag = 0.05f;       ///< 1/s, likewise for the angular velocity
  bool useGravity = true;
  /// Kinematic bodies follow their transform (set by game code) and push dynamic bodies.
  bool isKinematic = false;
  /// Off: the body's colliders make no contacts and no trigger events.
  bool detectCollisions = true;
  RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;
  CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;
  float maxAngularVelocity = 7;    ///< rad/s, the angular speed is clamped to this

  // Velocities of the centre of mass, world space.
  Vector3 velocity() const;
  void SetVelocity(Vector3 v);
  Vector3 angularVelocity() const;
  void SetAngularVelocity(Vector3 w);

  /// Centre of mass in the object's local space. Until set it follows the colliders.
  Vector3 centerOfMass() const;
  void SetCenterOfMass(Vector3 local);
  /// Back to the colliders' centroid.
  void ResetCenterOfMass();
  Vector3 worldCenterOfMass() const;
  /// Principal moments of inertia (kg·m²) along the object's axes, from the colliders.
  Vector3 inertiaTensor() const;

  /// Pose of the object origin as the simulation holds it (the transform may show an
  /// interpolated pose).
  Vector3 position() const;
  Quaternion rotation() const;
  /// Moves the body and its object to a pose now (transform and simulation, with all
  /// colliders and triggers), keeping its velocities. Used to teleport vehicles.
  void SetPose(Vector3 position, Quaternion rotation);

  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  /// Force in the object's local axes.
  void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
  /// Force at a world point (adds the matching torque about the centre of mass).
  void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
  void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
  /// Torque in the object's local axes.
  void AddRelativeTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
  /// World velocity of a world point moving with the body.
  Vector3 GetPointVelocity(Vector3 worldPoint) const;
  /// World velocity of a point given in the object's local space.
  Vector3 GetRelativePointVelocity(Vector3 localPoint) const;

  /// Puts the body to rest until something touches it or a force is added.
  void Sleep();
  void WakeUp();
  bool IsSleeping() const;
  bool inWorld() const { return state_ != nullptr; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorldImpl;
  BodyState* state_ = nullptr;
  PhysicsWorld* world_ = nullptr;
  // Values kept while the body is not in a world (and applied when it joins one).
  Vector3 pendingVelocity_, pendingAngularVelocity_;
  Vector3 centerOfMass_;
  bool centerOfMassSet_ = false;
};

}  // namespace dj
