// PhysicsWorldImpl — joints as Bullet six-degree-of-freedom constraints, rebuilt when
// their bodies, anchors or axes change and re-limited when their motions change; mirrors of
// bodies that must not feel a joint (connected mass scale 0); broken joints.
#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/bullet/BulletConvert.h"
#include "platform/physics/bullet/WorldImpl.h"

namespace dj {

namespace {

// Keeps each registered joint and its Bullet constraint in step. SyncJoint compares a joint with
// the values stored at its last build, then drops the constraint, rebuilds it through
// DestroyConstraint and BuildJoint, or only calls ApplyJointLimits. Joints that need a mirror
// share one per connected body, counted in proxyUsers, and UpdateProxies copies the real body's
// motion into it. CheckBrokenJoints finds constraints Bullet has disabled and marks their joints
// so that they are not built again.
btMatrix3x3 Basis(Vector3 axis, Vector3 secondary) {
  Vector3 x = axis.normalized();
  if (x.isZero()) x = Vector3::right();
  Vector3 y = secondary - x * Vector3::Dot(secondary, x);
  if (y.sqrMagnitude() < 1e-8f) {
    // Secondary axis along the primary one: any perpendicular will do.
    y = std::fabs(x.y) < 0.9f ? Vector3::up() : Vector3::forward();
    y = y - x * Vector3::Dot(y, x);
  }
  y.Normalize();
  const Vector3 z = Vector3::Cross(x, y);
  // The constructor takes rows, so this order makes x, y and z the columns.
  return btMatrix3x3(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
}

// A zero scale leaves its component undivided instead of giving infinity: (2, 3, 4) by (2, 0, 4)
// gives (1, 3, 1).
Vector3 DivideSafe(Vector3 v, Vector3 s) {
  return Vector3(s.x != 0 ? v.x / s.x : v.x, s.y != 0 ? v.y / s.y : v.y, s.z != 0 ? v.z / s.z : v.z);
}

/// Object origin of a body from its centre-of-mass pose.
Vector3 ObjectPosition(const BodyState& b) {
  const btTransform& t = b.rb->getWorldTransform();
  return FromBt(t.getOrigin()) - FromBt(t.getRotation()) * b.comOffset;
}

}  // namespace

void PhysicsWorldImpl::SyncJoints() {
  for (JointState* j : joints_) SyncJoint(*j);
  ignoredBodyPairs_.clear();
  for (JointState* j : joints_) {
    if (!j->constraint || !j->a || !j->b || j->joint->enableCollision) continue;
    const uint32_t x = j->a->id, y = j->b->id;
    // The smaller id goes in the high half, so ids 7 and 3 give 3 << 32 | 7 whichever body owns
    // the joint.
    ignoredBodyPairs_.push_back(x < y ? (uint64_t(x) << 32 | y) : (uint64_t(y) << 32 | x));
  }
  std::sort(ignoredBodyPairs_.begin(), ignoredBodyPairs_.end());
}

void PhysicsWorldImpl::SyncJoint(JointState& j) {
  Joint* jt = j.joint;
  // A broken joint has no constraint, which would otherwise count as a reason to rebuild it below.
  if (jt->broken_) return;
  Rigidbody* own = jt->GetComponent<Rigidbody>();
  BodyState* a = own && own->state_ && own->world_ == &owner ? own->state_ : nullptr;
  if (!a) {
    if (j.constraint) DestroyConstraint(j);
    j.a = j.b = nullptr;
    if (!j.errorLogged) {
      j.errorLogged = true;
      Log::Error("Physics", "Joint on '" + jt->gameObject()->name() + "' needs an enabled Rigidbody on the same object");
    }
    return;
  }
  Rigidbody* conn = jt->connectedBody.get();
  BodyState* b = conn && conn->state_ && conn->world_ == &owner ? conn->state_ : nullptr;
  // A joint connected to its own body is built against the world instead.
  if (b == a) b = nullptr;
  JointDesc d;
  jt->Describe(d);
  const bool proxy = b && jt->connectedMassScale < 0.01f;
  // connectedAnchor is compared only when set by hand, because BuildJoint writes it in automatic
  // mode. Limits and bounce are left out, as they can change on a live constraint.
  const bool rebuild = !j.constraint || j.a != a || j.b != b || j.builtConnected != conn || j.usesProxy != proxy ||
                       !(jt->anchor == j.builtAnchor) || !(jt->axis == j.builtAxis) || !(d.secondaryAxis == j.builtSecondary) ||
                       jt->autoConfigureConnectedAnchor != j.builtAuto ||
                       (!jt->autoConfigureConnectedAnchor && !(jt->connectedAnchor == j.builtConnectedAnchor)) ||
                       jt->enableCollision != j.builtCollide || d.worldSpace != j.builtWorldSpace ||
                       jt->breakForce != j.builtBreak || jt->connectedMassScale != j.builtMassScale;
  if (rebuild) {
    // Must run before a and b are replaced: it gives up the mirror through the old j.b.
    DestroyConstraint(j);
    j.a = a;
    j.b = b;
    j.builtConnected = conn;
    BuildJoint(j);
  } else if (!(d == j.desc)) {
    ApplyJointLimits(j);
  }
}

// Takes the present pose as the joint's zero: both frames get the same world basis, so the joint
// angles start at 0 and a rebuild measures from the new pose. Needs j.a; a null j.b means the
// world.
void PhysicsWorldImpl::BuildJoint(JointState& j) {
  Joint* jt = j.joint;
  BodyState& a = *j.a;
  JointDesc d;
  jt->Describe(d);
  const btTransform& ta = a.rb->getWorldTransform();
  const btMatrix3x3 ra = ta.getBasis();
  const Quaternion qa = FromBt(ta.getRotation());
  const Vector3 scaleA = a.body->transform().lossyScale();
  const Vector3 anchorWorld = ObjectPosition(a) + qa * Vector3::Scale(scaleA, jt->anchor);
  const btMatrix3x3 local = Basis(jt->axis, d.secondaryAxis);
  const btMatrix3x3 basisWorld = d.worldSpace ? local : ra * local;

  btTransform frameA;
  frameA.setBasis(ra.transpose() * basisWorld);
  // Bullet measures frames from the centre of mass, not from the object's origin. The transpose of
  // a rotation is its inverse.
  frameA.setOrigin(ra.transpose() * (ToBt(anchorWorld) - ta.getOrigin()));

  btTransform frameB;
  btRigidBody* rbB = &btTypedConstraint::getFixedBody();
  if (j.b) {
    BodyState& b = *j.b;
    const btTransform& tb = b.rb->getWorldTransform();
    const btMatrix3x3 rbm = tb.getBasis();
    const Quaternion qb = FromBt(tb.getRotation());
    const Vector3 scaleB = b.body->transform().lossyScale();
    const Vector3 objB = ObjectPosition(b);
    if (jt->autoConfigureConnectedAnchor) jt->connectedAnchor = DivideSafe(qb.inverse() * (anchorWorld - objB), scaleB);
    const Vector3 anchorB = objB + qb * Vector3::Scale(scaleB, jt->connectedAnchor);
    frameB.setBasis(rbm.transpose() * basisWorld);
    frameB.setOrigin(rbm.transpose() * (ToBt(anchorB) - tb.getOrigin()));
    j.usesProxy = jt->connectedMassScale < 0.01f;
    if (j.usesProxy) {
      if (!b.proxy) {
        b.proxyShape = std::make_unique<btEmptyShape>();
        // With mass 0 joint impulses cannot move the mirror, so the pull does not reach the real
        // body. Group and mask 0 below keep it out of collisions.
        b.proxy = std::make_unique<btRigidBody>(0, nullptr, b.proxyShape.get());
        b.proxy->setCollisionFlags(b.proxy->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        b.proxy->setActivationState(DISABLE_DEACTIVATION);
        b.proxy->setUserIndex(kTagProxy);
        b.proxy->setUserPointer(&b);
        world_->addRigidBody(b.proxy.get(), 0, 0);
      }
      ++b.proxyUsers;
      b.proxy->setWorldTransform(tb);
      b.proxy->setInterpolationWorldTransform(tb);
      rbB = b.proxy.get();
    } else {
      rbB = b.rb.get();
    }
  } else {
    // Without a second body connectedAnchor is a world position, not a local one.
    if (jt->autoConfigureConnectedAnchor) jt->connectedAnchor = anchorWorld;
    frameB.setBasis(basisWorld);
    frameB.setOrigin(ToBt(jt->connectedAnchor));
    j.usesProxy = false;
  }
  j.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(*a.rb, *rbB, frameA, frameB, RO_XYZ);
  // Bullet compares an impulse, so the force is multiplied by the step time: 500 at 0.02 s gives
  // 10. An infinite force keeps Bullet's default threshold, and a negative one counts as 0.
  if (std::isfinite(jt->breakForce)) j.constraint->setBreakingImpulseThreshold(std::max(jt->breakForce, 0.0f) * lastDt_);
  ApplyJointLimits(j);
  // The flag stops collisions between the constraint's two bodies. With a mirror that would be the
  // wrong pair, so the real pair is left to ignoredBodyPairs_.
  world_->addConstraint(j.constraint.get(), j.b && !j.usesProxy && !jt->enableCollision);
  a.rb->activate(true);
  if (j.b) j.b->rb->activate(true);
  j.builtAnchor = jt->anchor;
  j.builtAxis = jt->axis;
  j.builtSecondary = d.secondaryAxis;
  j.builtConnectedAnchor = jt->connectedAnchor;
  j.builtAuto = jt->autoConfigureConnectedAnchor;
  j.builtCollide = jt->enableCollision;
  j.builtWorldSpace = d.worldSpace;
  j.builtBreak = jt->breakForce;
  j.builtMassScale = jt->connectedMassScale;
}

void PhysicsWorldImpl::ApplyJointLimits(JointState& j) {
  JointDesc d;
  j.joint->Describe(d);
  btGeneric6DofSpring2Constraint* c = j.constraint.get();
  if (!c) return;
  // Bullet reads equal limits as locked and lower above upper as free. Swapped limits are put in
  // order, so 30 and -20 become -20 to 30.
  auto range = [](int motion, float lo, float hi, float& outLo, float& outHi) {
    switch (motion) {
      case JointDesc::kLocked: outLo = outHi = 0; break;
      case JointDesc::kLimited: outLo = std::min(lo, hi); outHi = std::max(lo, hi); break;
      default: outLo = 1; outHi = -1; break;  // lower above upper: free
    }
  };
  float lo[6], hi[6];
  const float lin = std::max(d.linearLimit, 0.0f);
  for (int i = 0; i < 3; ++i) range(d.linear[i], -lin, lin, lo[i], hi[i]);
  range(d.angular[0], d.lowX * kDeg2Rad, d.highX * kDeg2Rad, lo[3], hi[3]);
  // The middle axis of the x-y-z rotation order must stay below 90°.
  const float y = std::min(std::fabs(d.limitY), 89.0f) * kDeg2Rad;
  const float z = std::min(std::fabs(d.limitZ), 179.0f) * kDeg2Rad;
  range(d.angular[1], -y, y, lo[4], hi[4]);
  range(d.angular[2], -z, z, lo[5], hi[5]);
  c->setLinearLowerLimit(btVector3(lo[0], lo[1], lo[2]));
  c->setLinearUpperLimit(btVector3(hi[0], hi[1], hi[2]));
  c->setAngularLowerLimit(btVector3(lo[3], lo[4], lo[5]));
  c->setAngularUpperLimit(btVector3(hi[3], hi[4], hi[5]));
  for (int i = 0; i < 3; ++i) c->setBounce(i, std::clamp(d.linearBounce, 0.0f, 1.0f));
  for (int i = 0; i < 3; ++i) c->setBounce(3 + i, std::clamp(d.angularBounce[i], 0.0f, 1.0f));
  // SyncJoint compares against this copy, so unchanged limits do not wake the bodies on later
  // syncs.
  j.desc = d;
  if (j.a) j.a->rb->activate(true);
  if (j.b) j.b->rb->activate(true);
}

void PhysicsWorldImpl::DestroyConstraint(JointState& j) {
  if (j.constraint) {
    world_->removeConstraint(j.constraint.get());
    j.constraint.reset();
  }
  // The constraint refers to the mirror body, so it has to be gone first. The last joint using the
  // mirror releases it.
  if (j.usesProxy && j.b && --j.b->proxyUsers <= 0) ReleaseProxy(j.b);
  j.usesProxy = false;
}

void PhysicsWorldImpl::ReleaseProxy(BodyState* b) {
  if (!b || !b->proxy) return;
  world_->removeRigidBody(b->proxy.get());
  b->proxy.reset();
  b->proxyShape.reset();
  b->proxyUsers = 0;
}

void PhysicsWorldImpl::UpdateProxies() {
  for (BodyState* b : bodies_) {
    if (!b->proxy) continue;
    b->proxy->setWorldTransform(b->rb->getWorldTransform());
    b->proxy->setInterpolationWorldTransform(b->rb->getWorldTransform());
    // Velocities are copied too, so that the joint sees a moving anchor and not just a new pose.
    b->proxy->setLinearVelocity(b->rb->getLinearVelocity());
    b->proxy->setAngularVelocity(b->rb->getAngularVelocity());
  }
}

void PhysicsWorldImpl::CheckBrokenJoints() {
  std::vector<Ref<Joint>> broken;  // empty (no allocation) unless something broke
  for (JointState* j : joints_) {
    // Bullet disables a constraint once its impulse reaches the breaking threshold, so disabled is
    // read as broken.
    if (!j->constraint || j->constraint->isEnabled()) continue;
    j->joint->broken_ = true;
    DestroyConstraint(*j);
    broken.emplace_back(j->joint);
  }
  // Handlers run after the walk because they may add or remove joints. Each Ref is read again,
  // since an earlier handler, or the joint's own, may have destroyed it.
  for (size_t i = 0; i < broken.size(); ++i) {
    Joint* jt = broken[i].get();
    if (!jt) continue;
    const float force = jt->breakForce;
    jt->gameObject()->SendMessage("OnJointBreak", MethodArg(force));
    if (Engine* e = Engine::Current()) {
      if (Joint* still = broken[i].get()) e->Destroy(still);
    }
  }
}

}  // namespace dj
