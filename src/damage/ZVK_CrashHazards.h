// Crash hazards: a jointed body hung on a kinematic hinge that swings (hammer), pumps
// (press) or spins (shredder) so vehicles can crash into it.
#pragma once

#include "vehicle/controller/ZVK_Core.h"

namespace dj {

class Rigidbody;

class ZVK_CrashHazard : public ZVK_Core {
  DJ_TYPE(ZVK_CrashHazard, ZVK_Core)
 public:
  Ref<SceneObject> hingePoint;  ///< marks the hinge (position and rotation)

  void Start() override;
  void FixedUpdate() override;

 protected:
  /// The push of this step (t = game time in seconds).
  virtual void Push(Rigidbody& body, float t) = 0;
  Ref<Rigidbody> rigid_;
};

class ZVK_CrashHammer : public ZVK_CrashHazard {
  DJ_TYPE(ZVK_CrashHammer, ZVK_CrashHazard)
 public:
  Vector3 torque;  ///< direction of the swinging push
  float length = 1;
  float speed = 1;

 protected:
  void Push(Rigidbody& body, float t) override;
};

class ZVK_CrashPress : public ZVK_CrashHazard {
  DJ_TYPE(ZVK_CrashPress, ZVK_CrashHazard)
 public:
  float length = 1;
  float speed = 1;

 protected:
  void Push(Rigidbody& body, float t) override;
};

class ZVK_CrashShredder : public ZVK_CrashHazard {
  DJ_TYPE(ZVK_CrashShredder, ZVK_CrashHazard)
 public:
  Vector3 direction;  ///< spin axis (local)
  float force = 1;

 protected:
  void Push(Rigidbody& body, float t) override;
};

}  // namespace dj
