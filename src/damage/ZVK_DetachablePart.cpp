// ZVK_DetachablePart: joint capture and locking, strength loss, coming loose, falling off
// and repair.
#include "damage/ZVK_DetachablePart.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace dj {

// Drives a panel's joint from its strength. Start records the joint's settings before it is
// locked, OnCollision subtracts strength, and CheckJoint compares what is left with two
// thresholds: at the first it gives the recorded motions back, at the second it destroys the joint
// and unparents the part. OnRepair works back from the same record. The record has to be taken
// before the first lock, because locking overwrites the motions that CheckJoint restores later.
// Once broken is set, hits, torque and joint checks are ignored until a repair clears it.
DJ_REGISTER_RECORD(ZVK_Joint) {
  using J = ZVK_Joint;
  t.Field("connectedBody", &J::connectedBody);
  t.Field("anchor", &J::anchor);
  t.Field("axis", &J::axis);
  t.Field("jointMotionAngularX", &J::jointMotionAngularX);
  t.Field("jointMotionAngularY", &J::jointMotionAngularY);
  t.Field("jointMotionAngularZ", &J::jointMotionAngularZ);
  t.Field("jointMotionX", &J::jointMotionX);
  t.Field("jointMotionY", &J::jointMotionY);
  t.Field("jointMotionZ", &J::jointMotionZ);
  t.Field("orgLocalPosition", &J::orgLocalPosition);
  t.Field("orgLocalRotation", &J::orgLocalRotation);
  t.Field("orgParent", &J::orgParent);
}

DJ_REGISTER(ZVK_DetachablePart) {
  using P = ZVK_DetachablePart;
  t.Field("COM", &P::COM);
  t.Field("partCollider", &P::partCollider);
  t.Field("partType", &P::partType);
  t.Field("lockAtStart", &P::lockAtStart);
  t.Field("strength", &P::strength);
  t.State("orgStrength", &P::orgStrength);
  t.Field("isBreakable", &P::isBreakable);
  t.State("broken", &P::broken);
  t.Field("loosePoint", &P::loosePoint);
  t.Field("detachPoint", &P::detachPoint);
  t.Field("deactiveAfterSeconds", &P::deactiveAfterSeconds);
  t.Field("addTorqueAfterLoose", &P::addTorqueAfterLoose);
  t.Method("CheckJoint", &P::CheckJoint);
  t.Method("OnRepair", &P::OnRepair);
}

void ZVK_Joint::GetProperties(const ConfigurableJoint& joint) {
  connectedBody = joint.connectedBody;
  anchor = joint.anchor;
  axis = joint.axis;
  jointMotionAngularX = joint.angularXMotion;
  jointMotionAngularY = joint.angularYMotion;
  jointMotionAngularZ = joint.angularZMotion;
  jointMotionX = joint.xMotion;
  jointMotionY = joint.yMotion;
  jointMotionZ = joint.zMotion;
  linearLimit = joint.linearLimit;
  lowAngularXLimit = joint.lowAngularXLimit;
  highAngularXLimit = joint.highAngularXLimit;
  angularYLimit = joint.angularYLimit;
  angularZLimit = joint.angularZLimit;
  // The pose is stored relative to the parent, so it still fits after the vehicle has moved
  // elsewhere.
  const Transform& tr = joint.transform();
  orgLocalPosition = tr.localPosition();
  orgLocalRotation = tr.localRotation();
  orgParent = tr.parent() ? tr.parent()->gameObject() : nullptr;
}

void ZVK_Joint::SetProperties(ConfigurableJoint& joint) const {
  Transform& tr = joint.transform();
  // The parent is set first because the stored position and rotation are local to it.
  tr.SetParent(orgParent ? &orgParent->transform() : nullptr, false);
  tr.SetLocalPosition(orgLocalPosition);
  tr.SetLocalRotation(orgLocalRotation);
  joint.connectedBody = connectedBody;
  joint.anchor = anchor;
  joint.axis = axis;
  joint.angularXMotion = jointMotionAngularX;
  joint.angularYMotion = jointMotionAngularY;
  joint.angularZMotion = jointMotionAngularZ;
  joint.xMotion = jointMotionX;
  joint.yMotion = jointMotionY;
  joint.zMotion = jointMotionZ;
  joint.linearLimit = linearLimit;
  joint.lowAngularXLimit = lowAngularXLimit;
  joint.highAngularXLimit = highAngularXLimit;
  joint.angularYLimit = angularYLimit;
  joint.angularZLimit = angularZLimit;
}

// Touches only the six motions. Limits, anchor and axis stay on the joint, so CheckJoint can free
// the part by writing the motions back.
void ZVK_Joint::LockPart(ConfigurableJoint& joint) {
  joint.angularXMotion = joint.angularYMotion = joint.angularZMotion = ConfigurableJointMotion::Locked;
  joint.xMotion = joint.yMotion = joint.zMotion = ConfigurableJointMotion::Locked;
}

ConfigurableJoint* ZVK_DetachablePart::Joint() {
  if (!_joint) _joint = GetComponentInParent<ConfigurableJoint>(true);
  return _joint.get();
}

Rigidbody* ZVK_DetachablePart::Rigid() {
  if (!_rigid) _rigid = GetComponentInParent<Rigidbody>(true);
  return _rigid.get();
}

void ZVK_DetachablePart::GetJointProperties() {
  jointProperties = ZVK_Joint{};
  if (ConfigurableJoint* j = Joint()) {
    jointProperties.GetProperties(*j);
    // CheckJoint and OnRepair test this flag, so a default record, with its motions all Locked, is
    // not taken for captured settings.
    hasJointProperties = true;
  }
}

void ZVK_DetachablePart::Start() {
  orgStrength = strength;
  if (!partCollider) partCollider = GetComponentInChildren<Collider>();
  // The part's collider is off while it hangs on the vehicle; CheckJoint turns it on when the part
  // falls off.
  if (Collider* c = partCollider.get()) c->SetEnabled(false);
  if (COM)
    if (Rigidbody* body = Rigid()) body->SetCenterOfMass(transform().InverseTransformPoint(COM->transform().position()));
  if (ConfigurableJoint* joint = Joint()) {
    joint->connectedMassScale = 0;
    GetJointProperties();
    if (lockAtStart) StartSequence(LockAfterStep());
  } else {
    Log::Warning("ZVK", "Configurable Joint not found for " + gameObject()->name() + "!");
    // Without a joint there is nothing to loosen, so the per-frame update is switched off as well.
    SetEnabled(false);
  }
}

Sequence ZVK_DetachablePart::LockAfterStep() {
  co_await WaitForFixedUpdate{};
  // Looked up again after the wait, since the joint may have gone in the meantime.
  if (ConfigurableJoint* joint = Joint()) ZVK_Joint::LockPart(*joint);
}

void ZVK_DetachablePart::Update() {
  if (broken || addTorqueAfterLoose.isZero() || strength > static_cast<float>(loosePoint)) return;
  Rigidbody* body = Rigid();
  if (!body) return;
  // Speed along the part's own z axis scales the torque and gives it its sign: a torque of (2, 0,
  // 0) at speed 10 becomes (20, 0, 0), and driving backwards reverses it.
  const float v = transform().InverseTransformDirection(body->velocity()).z;
  body->AddRelativeTorque(addTorqueAfterLoose * v);
}

void ZVK_DetachablePart::OnCollision(float damage) {
  if (broken) return;
  // With the default settings, damage 4 takes 100 to 60, which is under loosePoint 65, so the part
  // hangs loose. A further 6 takes it to 0, which meets detachPoint 0, and it falls off.
  strength = std::max(strength - 10 * damage, 0.0f);
  CheckJoint();
}

void ZVK_DetachablePart::CheckJoint() {
  if (broken) return;
  ConfigurableJoint* joint = Joint();
  // Tested before loosePoint, because a strength this low normally passes that test too. A part
  // that is not breakable goes on to the loose branch even at zero strength.
  if (isBreakable && strength <= static_cast<float>(detachPoint)) {
    if (!joint) return;
    if (Collider* c = partCollider.get()) c->SetEnabled(true);
    broken = true;
    // Clearing the cached reference makes the next Joint() search afresh, which is how OnRepair
    // notices that the joint is gone.
    _joint = nullptr;
    Engine::Get().DestroyImmediate(joint);
    transform().SetParent(nullptr, true);
    StartSequence(DeactivateLater());
  } else if (strength <= static_cast<float>(loosePoint)) {
    if (Collider* c = partCollider.get()) c->SetEnabled(false);
    if (joint && hasJointProperties) {
      // Runs again on later hits below the threshold, which changes nothing as the same recorded
      // values are written.
      joint->angularXMotion = jointProperties.jointMotionAngularX;
      joint->angularYMotion = jointProperties.jointMotionAngularY;
      joint->angularZMotion = jointProperties.jointMotionAngularZ;
      joint->xMotion = jointProperties.jointMotionX;
      joint->yMotion = jointProperties.jointMotionY;
      joint->zMotion = jointProperties.jointMotionZ;
    }
  }
}

Sequence ZVK_DetachablePart::DeactivateLater() {
  co_await WaitForSeconds(deactiveAfterSeconds);
  gameObject()->SetActive(false);
}

// A part that fell off needs two calls. The first adds a joint and restores the pose, leaving
// broken set and the strength low; the second finds that joint, resets both and locks it. A part
// still on its joint is done in one call.
void ZVK_DetachablePart::OnRepair() {
  if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
  if (Collider* c = partCollider.get()) c->SetEnabled(false);
  if (!Joint()) {
    // Fell off: back on a new joint at the captured pose; the next call locks it.
    ConfigurableJoint* joint = gameObject()->AddComponent<ConfigurableJoint>();
    _joint = joint;
    if (joint && hasJointProperties) jointProperties.SetProperties(*joint);
    return;
  }
  broken = false;
  strength = orgStrength;
  // Joint() has filled _joint by this point, so it can be dereferenced directly.
  ZVK_Joint::LockPart(*_joint);
}

}  // namespace dj
