// ZVK_TruckTrailer: a trailer on its own rigid body and wheel colliders, coupled to a towing
// vehicle through a configurable joint. It restores the joint's authored motion limits on
// coupling and frees every motion on uncoupling, hides its support legs while coupled, lets
// its lamps follow the towing vehicle, rolls or brakes its wheels and places their models.
// Coupling and uncoupling each start a one-second window in which coupling is refused.
#pragma once

#include <vector>

#include "platform/core/Handle.h"
#include "platform/physics/ConfigurableJoint.h"
#include "vehicle/controller/ZVK_Core.h"

namespace dj {

class Rigidbody;
class WheelCollider;
class ZVK_CarControllerV4;
class ZVK_Light;

class ZVK_TruckTrailer : public ZVK_Core {
  DJ_TYPE(ZVK_TruckTrailer, ZVK_Core)
 public:
  struct TrailerWheel {
    static const TypeInfo& StaticType();
    Ref<WheelCollider> wheelCollider;
    Ref<SceneObject> wheelModel;  ///< visual wheel placed at the collider's pose
  };

  /// The joint's six motion modes as authored.
  struct JointRestrictions {
    static const TypeInfo& StaticType();
    ConfigurableJointMotion motionX = ConfigurableJointMotion::Free;
    ConfigurableJointMotion motionY = ConfigurableJointMotion::Free;
    ConfigurableJointMotion motionZ = ConfigurableJointMotion::Free;
    ConfigurableJointMotion angularMotionX = ConfigurableJointMotion::Free;
    ConfigurableJointMotion angularMotionY = ConfigurableJointMotion::Free;
    ConfigurableJointMotion angularMotionZ = ConfigurableJointMotion::Free;
    /// Copies the six modes from the joint (nothing without one).
    void Get(const ConfigurableJoint* joint);
    /// Writes them to the joint.
    void Set(ConfigurableJoint* joint) const;
    /// Makes all six free.
    static void Reset(ConfigurableJoint* joint);
  };

  Ref<ZVK_CarControllerV4> carController;  ///< the towing vehicle
  Ref<Rigidbody> rigid;                    ///< looked up at start
  Ref<ConfigurableJoint> joint;            ///< on this object or a parent, looked up at start
  std::vector<TrailerWheel> trailerWheels;
  Ref<SceneObject> COM;                    ///< centre-of-mass marker
  Ref<SceneObject> legs;                   ///< support legs, shown only while uncoupled
  bool isSleeping = false;                 // state
  float timer = 0;                         // state, s left in which coupling is refused (0..1)
  bool attached = false;                   // state: the joint has a connected body
  bool brakeWhenDetached = false;
  float brakeForce = 5000;                 ///< N·m per wheel while uncoupled with brakeWhenDetached
  JointRestrictions jointRestrictions;
  std::vector<Ref<ZVK_Light>> lights;      // state: the lamps while coupled

  /// Couples to `vehicle` (also reached by the message "AttachTrailer"). Ignored while
  /// `timer` > 0 or without a vehicle or joint.
  void AttachTrailer(ZVK_CarControllerV4* vehicle);
  /// Uncouples; the vehicle's DetachTrailer() calls it.
  void DetachTrailer();
  /// Authoring: makes the "COM", "Wheel Models" and "Wheel Colliders" children when missing
  /// and sets the body's mass to 5000 kg.
  void Reset();

  /// Name of the empty object on a towing vehicle that marks its tow point.
  static constexpr const char* kHitchPath = "Mounts/Hitch";

  void Start() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  /// Gives a vehicle's "Mounts/Hitch" an attach point with a small trigger when it has none.
  static void EquipHitch(ZVK_CarControllerV4& vehicle);
  /// Lamps follow the towing vehicle's switches, pedals and gear.
  void FollowVehicleLamps(ZVK_CarControllerV4& vehicle);
  /// Chase-camera focus on the given objects' summed size (the vehicle alone on uncoupling).
  void FocusCamera(SceneObject* a, SceneObject* b);
  Sequence FocusCameraTo(float size);
  SequenceHandle focus_;
  bool coupled_ = false;  // coupled to a vehicle that may since have been destroyed
};

}  // namespace dj
