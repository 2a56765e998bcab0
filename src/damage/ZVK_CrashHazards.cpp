// Crash hazards: the hinge made before the first frame and the per-step push.
#include "damage/ZVK_CrashHazards.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Rigidbody.h"

namespace dj {

// Drives moving obstacles through the physics engine. Start ties the body's joint to a kinematic
// anchor object that it creates, and FixedUpdate then calls the subclass's Push once per physics
// step with the game time. Hammer and press push along a sine of that time, while the shredder
// applies a constant torque.
DJ_REGISTER(ZVK_CrashHazard) { t.Field("hingePoint", &ZVK_CrashHazard::hingePoint); }
DJ_REGISTER(ZVK_CrashHammer) {
  t.Field("torque", &ZVK_CrashHammer::torque);
  t.Field("length", &ZVK_CrashHammer::length);
  t.Field("speed", &ZVK_CrashHammer::speed);
}
DJ_REGISTER(ZVK_CrashPress) {
  t.Field("length", &ZVK_CrashPress::length);
  t.Field("speed", &ZVK_CrashPress::speed);
}
DJ_REGISTER(ZVK_CrashShredder) {
  t.Field("direction", &ZVK_CrashShredder::direction);
  t.Field("force", &ZVK_CrashShredder::force);
}

void ZVK_CrashHazard::Start() {
  rigid_ = GetComponent<Rigidbody>();
  auto* joint = GetComponent<ConfigurableJoint>();
  if (!joint) {
    Log::Info("ZVK", "Configurable Joint of the " + gameObject()->name() +
                         " not found! Be sure this gameobject has Configurable Joint with right config.");
    // The rigidbody is already stored by now, so disabling the component is what keeps FixedUpdate
    // from pushing a body that hangs on nothing.
    SetEnabled(false);
    return;
  }
  SceneObject* hinge = SceneObject::Create("Hinge_" + gameObject()->name());
  if (SceneObject* mark = hingePoint.get()) {
    hinge->transform().SetPosition(mark->transform().position());
    hinge->transform().SetRotation(mark->transform().rotation());
  }
  auto* body = hinge->AddComponent<Rigidbody>();
  // A kinematic body is not moved by forces, so the anchor holds still while the hazard pulls on
  // it.
  body->isKinematic = true;
  body->useGravity = false;
  // Automatic anchoring is switched off first, or the joint could replace the zero anchor that
  // places it at the hinge's origin.
  joint->autoConfigureConnectedAnchor = false;
  joint->connectedBody = body;
  joint->connectedAnchor = Vector3{};
}

void ZVK_CrashHazard::FixedUpdate() {
  if (Rigidbody* body = rigid_.get()) Push(*body, Time::time());
}

void ZVK_CrashHammer::Push(Rigidbody& body, float t) {
  // The vector acts as a linear force in the body's own axes, and Acceleration mode makes the
  // result independent of mass. With length 3 and speed 2 the push peaks at 3 times the vector and
  // repeats about every 3.14 seconds.
  body.AddRelativeForce(torque * (length * std::sin(t * speed)), ForceMode::Acceleration);
}

void ZVK_CrashPress::Push(Rigidbody& body, float t) {
  body.AddRelativeForce(Vector3{0, 1, 0} * (length * std::sin(t * speed)), ForceMode::Acceleration);
}

void ZVK_CrashShredder::Push(Rigidbody& body, float t) {
  (void)t;
  body.AddRelativeTorque(direction * force, ForceMode::Acceleration);
}

}  // namespace dj
