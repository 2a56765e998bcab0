// Rigidbody: registration and the velocity, force and pose operations on the simulated body.
#include "platform/physics/Rigidbody.h"

#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/bullet/BulletConvert.h"
#include "platform/physics/bullet/WorldImpl.h"

namespace dj {

DJ_REGISTER(Rigidbody) {
  t.Field("mass", &Rigidbody::mass);
  t.Field("drag", &Rigidbody::drag);
  t.Field("angularDrag", &Rigidbody::angularDrag);
  t.Field("useGravity", &Rigidbody::useGravity);
  t.Field("isKinematic", &Rigidbody::isKinematic);
  t.Field("detectCollisions", &Rigidbody::detectCollisions);
  t.Field("interpolation", &Rigidbody::interpolation);
  t.Field("collisionDetectionMode", &Rigidbody::collisionDetectionMode);
  t.Field("maxAngularVelocity", &Rigidbody::maxAngularVelocity);
  t.Method("Sleep", &Rigidbody::Sleep);
  t.Method("WakeUp", &Rigidbody::WakeUp);
}

Rigidbody::~Rigidbody() {
  if (world_) world_->impl().RemoveBody(this, true);
}

void Rigidbody::OnEnable() {
  if (Scene* s = scene()) s->Extension<PhysicsWorld>().impl().AddBody(this);
}
void Rigidbody::OnDisable() {
  if (world_) world_->impl().RemoveBody(this);
}
void Rigidbody::OnDestroy() {
  if (world_) world_->impl().RemoveBody(this);
}

Vector3 Rigidbody::velocity() const { return state_ ? FromBt(state_->rb->getLinearVelocity()) : pendingVelocity_; }

void Rigidbody::SetVelocity(Vector3 v) {
  if (!state_) {
    pendingVelocity_ = v;
    return;
  }
  state_->rb->setLinearVelocity(ToBt(v));
  if (!v.isZero()) state_->rb->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
  return state_ ? FromBt(state_->rb->getAngularVelocity()) : pendingAngularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
  const float len = w.magnitude();
  if (len > maxAngularVelocity && len > 0) w = w * (maxAngularVelocity / len);
  if (!state_) {
    pendingAngularVelocity_ = w;
    return;
  }
  state_->rb->setAngularVelocity(ToBt(w));
  if (!w.isZero()) state_->rb->activate(true);
}

Vector3 Rigidbody::centerOfMass() const { return centerOfMass_; }

void Rigidbody::SetCenterOfMass(Vector3 local) {
  centerOfMass_ = local;
  centerOfMassSet_ = true;
  if (state_ && !(state_->comLocal == local)) {
    state_->comLocal = local;
    state_->world->SetBodyCenterOfMass(*state_);
  }
}

void Rigidbody::ResetCenterOfMass() {
  centerOfMassSet_ = false;
  if (state_) state_->massDirty = true;
}

Vector3 Rigidbody::worldCenterOfMass() const {
  if (state_) return FromBt(state_->rb->getCenterOfMassPosition());
  return const_cast<Rigidbody*>(this)->transform().TransformPoint(centerOfMass_);
}

Vector3 Rigidbody::inertiaTensor() const { return state_ ? state_->inertia : Vector3(); }

Vector3 Rigidbody::position() const {
  if (!state_) return const_cast<Rigidbody*>(this)->transform().position();
  const btTransform& t = state_->rb->getWorldTransform();
  return FromBt(t.getOrigin()) - FromBt(t.getRotation()) * state_->comOffset;
}

Quaternion Rigidbody::rotation() const {
  if (!state_) return const_cast<Rigidbody*>(this)->transform().rotation();
  return Quaternion::Normalize(FromBt(state_->rb->getWorldTransform().getRotation()));
}

void Rigidbody::SetPose(Vector3 position, Quaternion rotation) {
  if (!state_) {
    transform().SetPositionAndRotation(position, rotation);
    return;
  }
  state_->world->TeleportBody(*state_, position, rotation);
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  if (!state_ || isKinematic) return;
  btRigidBody* rb = state_->rb.get();
  rb->activate(true);
  switch (mode) {
    case ForceMode::Force: rb->applyCentralForce(ToBt(force)); break;
    case ForceMode::Acceleration: rb->applyCentralForce(ToBt(force * state_->mass)); break;
    case ForceMode::Impulse: rb->applyCentralImpulse(ToBt(force)); break;
    case ForceMode::VelocityChange: rb->setLinearVelocity(rb->getLinearVelocity() + ToBt(force)); break;
  }
}

void Rigidbody::AddRelativeForce(Vector3 force, ForceMode mode) { AddForce(rotation() * force, mode); }

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
  if (!state_ || isKinematic) return;
  btRigidBody* rb = state_->rb.get();
  rb->activate(true);
  const btVector3 rel = ToBt(position) - rb->getCenterOfMassPosition();
  switch (mode) {
    case ForceMode::Force: rb->applyForce(ToBt(force), rel); break;
    case ForceMode::Acceleration: rb->applyForce(ToBt(force * state_->mass), rel); break;
    case ForceMode::Impulse: rb->applyImpulse(ToBt(force), rel); break;
    case ForceMode::VelocityChange: rb->applyImpulse(ToBt(force * state_->mass), rel); break;
  }
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
  if (!state_ || isKinematic) return;
  btRigidBody* rb = state_->rb.get();
  rb->activate(true);
  switch (mode) {
    case ForceMode::Force: rb->applyTorque(ToBt(torque)); break;
    case ForceMode::Acceleration: {
      // Angular acceleration regardless of inertia: torque = I·α in the body's axes.
      const btMatrix3x3& basis = rb->getWorldTransform().getBasis();
      const btVector3 local = basis.transpose() * ToBt(torque);
      const btVector3 scaled(local.x() * state_->inertia.x, local.y() * state_->inertia.y, local.z() * state_->inertia.z);
      rb->applyTorque(basis * scaled);
      break;
    }
    case ForceMode::Impulse: rb->applyTorqueImpulse(ToBt(torque)); break;
    case ForceMode::VelocityChange: rb->setAngularVelocity(rb->getAngularVelocity() + ToBt(torque)); break;
  }
}

void Rigidbody::AddRelativeTorque(Vector3 torque, ForceMode mode) { AddTorque(rotation() * torque, mode); }

Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
  if (!state_) return pendingVelocity_ + Vector3::Cross(pendingAngularVelocity_, worldPoint - worldCenterOfMass());
  btRigidBody* rb = state_->rb.get();
  return FromBt(rb->getVelocityInLocalPoint(ToBt(worldPoint) - rb->getCenterOfMassPosition()));
}

Vector3 Rigidbody::GetRelativePointVelocity(Vector3 localPoint) const {
  return GetPointVelocity(const_cast<Rigidbody*>(this)->transform().TransformPoint(localPoint));
}

void Rigidbody::Sleep() {
  if (!state_ || isKinematic) return;
  btRigidBody* rb = state_->rb.get();
  rb->setLinearVelocity(btVector3(0, 0, 0));
  rb->setAngularVelocity(btVector3(0, 0, 0));
  if (rb->getActivationState() != DISABLE_DEACTIVATION) rb->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  if (state_) state_->rb->activate(true);
}

bool Rigidbody::IsSleeping() const {
  if (!state_) return false;
  const int s = state_->rb->getActivationState();
  return s == ISLAND_SLEEPING || s == DISABLE_SIMULATION;
}

}  // namespace dj
