// PhysicsWorldImpl — one physics step (sync, wheels, drag, Bullet, write-back, events)
// and the interpolated poses shown between steps.
#include <algorithm>
#include <cmath>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/physics/bullet/BulletConvert.h"
#include "platform/physics/bullet/WorldImpl.h"

namespace dj {

// Advances the world by dt in a fixed order: scene changes go into Bullet first, then drag and
// wheel forces, then the simulation, and last the results go back to the transforms. WriteBack
// keeps each simulated body's previous and current pose, which Interpolate later blends without
// stepping. A dt of zero or less changes nothing, not even the step count.
void PhysicsWorldImpl::Step(float dt) {
  if (dt <= 0) return;
  ++steps_;
  lastDt_ = dt;
  Sync(dt);
  SyncJoints();
  UpdateProxies();
  for (BodyState* b : bodies_) {
    // Taken before drag and Bullet change the body; preStepCom is where SweepFastBody starts its
    // sweep.
    b->preStepVelocity = FromBt(b->rb->getLinearVelocity());
    b->preStepCom = b->rb->getCenterOfMassPosition();
    if (b->kinematic || !b->inBullet) continue;
    Rigidbody* r = b->body;
    // Dividing, rather than subtracting drag * dt, can never reverse the velocity however large
    // the drag. With drag 2 and dt 0.02, 10 m/s becomes 10 / 1.04, about 9.62.
    if (r->drag > 0) b->rb->setLinearVelocity(b->rb->getLinearVelocity() / (1.0f + r->drag * dt));
    if (r->angularDrag > 0) b->rb->setAngularVelocity(b->rb->getAngularVelocity() / (1.0f + r->angularDrag * dt));
  }
  // Runs after drag, so the wheel solver reads the damped velocities, and before Bullet, which
  // integrates the forces it applies.
  StepWheels(dt);

  // The small tolerance keeps float rounding from adding a sub-step: a ratio of 2.00005 still
  // gives 2, while 2.5 gives 3.
  const int n = std::max(1, static_cast<int>(std::ceil(dt / PhysicsWorld::kMaxSubStep - 1e-4f)));
  const float h = dt / static_cast<float>(n);
  if (n == 1) {
    // Zero maximum sub-steps makes Bullet advance by exactly h instead of accumulating time
    // towards its own fixed step.
    world_->stepSimulation(h, 0, h);
  } else {
    // Bullet clears forces after each call; keep this step's forces for every sub-step.
    struct Saved {
      btRigidBody* rb;
      btVector3 f, t;
    };
    static thread_local std::vector<Saved> saved;
    saved.clear();
    for (BodyState* b : bodies_)
      if (b->inBullet && !b->kinematic) saved.push_back({b->rb.get(), b->rb->getTotalForce(), b->rb->getTotalTorque()});
    for (int i = 0; i < n; ++i) {
      // The first sub-step still has the original forces on the bodies; adding them again there
      // would double them.
      if (i > 0)
        for (const Saved& s : saved) {
          s.rb->applyCentralForce(s.f);
          s.rb->applyTorque(s.t);
        }
      world_->stepSimulation(h, 0, h);
    }
  }
  CheckBrokenJoints();
  WriteBack();
  GatherEvents();
}

void PhysicsWorldImpl::WriteBack() {
  for (BodyState* b : bodies_) {
    if (!b->inBullet) continue;
    btRigidBody* rb = b->rb.get();
    if (b->kinematic) continue;
    // A sleeping body without a pose yet falls through, so it still gets its first one.
    if (!rb->isActive() && b->havePose) {
      // Asleep: the pose is unchanged, and so is the transform.
      b->prevPos = b->currPos;
      b->prevRot = b->currRot;
      continue;
    }
    Rigidbody* r = b->body;
    // Must come before the world transform is read below, because the sweep may pull the body
    // back.
    if (b->ccd != CollisionDetectionMode::Discrete) SweepFastBody(*b);
    // Angular speed limit.
    const float maxW = std::max(r->maxAngularVelocity, 0.0f);
    const btVector3 w = rb->getAngularVelocity();
    const float wl = w.length();
    // Scales the vector and keeps its axis: at a limit of 7, a spin of 14 is halved. A negative
    // limit counts as zero and stops the spin.
    if (wl > maxW) rb->setAngularVelocity(wl > 0 ? w * (maxW / wl) : btVector3(0, 0, 0));
    const btTransform& wt = rb->getWorldTransform();
    const Quaternion rot = Quaternion::Normalize(FromBt(wt.getRotation()));
    // Bullet's origin is the centre of mass, so the rotated offset is removed to get the object's
    // position. For an upright body with offset (0, 0.5, 0), a centre at y = 2 gives y = 1.5.
    const Vector3 pos = FromBt(wt.getOrigin()) - rot * b->comOffset;
    if (b->havePose) {
      b->prevPos = b->currPos;
      b->prevRot = b->currRot;
    } else {
      // With no earlier pose, both ends are equal, so interpolation has nothing to blend.
      b->prevPos = pos;
      b->prevRot = rot;
    }
    b->currPos = pos;
    b->currRot = rot;
    b->havePose = true;
    r->transform().SetPositionAndRotation(pos, rot);
  }
  // A separate pass, so followers are placed and versions recorded only after all body transforms
  // are written.
  for (BodyState* b : bodies_) {
    for (ColliderState* f : b->followers) {
      PlaceFollower(*f);
      world_->updateSingleAabb(f->object.get());
    }
    RecordVersions(*b);
  }
}

namespace {
/// The first thing a fast body's swept sphere touches (not itself, triggers or excluded pairs).
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
  const PhysicsWorldImpl& world;
  const btCollisionObject* self;
  btVector3 motion;
  SweepCallback(const PhysicsWorldImpl& w, const btCollisionObject* me, const btVector3& from, const btVector3& to)
      : ClosestConvexResultCallback(from, to), world(w), self(me), motion(to - from) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!o || o == self || PhysicsWorldImpl::BodyOf(o) == PhysicsWorldImpl::BodyOf(self)) return false;
    if (!o->hasContactResponse()) return false;  // triggers
    return world.PairAllowed(self, o);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // Returning the current closest fraction leaves the result as it was and lets the sweep go on
    // to other objects.
    if (n.dot(motion) >= 0) return m_closestHitFraction;  // moving away from it
    return ClosestConvexResultCallback::addSingleResult(r, true);
  }
};
}  // namespace

// Sweeps a sphere along the centre of mass's path over the whole step and moves the body back to
// the first hit. Velocity is left alone, and rotation keeps its end-of-step value.
void PhysicsWorldImpl::SweepFastBody(BodyState& b) {
  btRigidBody* rb = b.rb.get();
  const btVector3 to = rb->getCenterOfMassPosition();
  const btVector3 motion = to - b.preStepCom;
  const float threshold = rb->getCcdMotionThreshold();
  // Compares squares to avoid a root: with threshold 0.5, a move of 0.4 gives 0.16 against 0.25
  // and is skipped.
  if (threshold <= 0 || motion.length2() <= threshold * threshold) return;
  btSphereShape sphere(std::max(rb->getCcdSweptSphereRadius(), 0.001f));
  SweepCallback cb(*this, rb, b.preStepCom, to);
  const btTransform a(btQuaternion::getIdentity(), b.preStepCom), z(btQuaternion::getIdentity(), to);
  world_->convexSweepTest(&sphere, a, z, cb, 0);
  if (!cb.hasHit() || cb.m_closestHitFraction >= 1) return;
  // Back to where it touched; next step's contact stops it.
  btTransform wt = rb->getWorldTransform();
  // A 4 m move hit at fraction 0.25 ends 1 m from the start.
  wt.setOrigin(b.preStepCom + motion * cb.m_closestHitFraction);
  rb->setWorldTransform(wt);
  // Bullet keeps this pose separately, so it must follow the correction too.
  rb->setInterpolationWorldTransform(wt);
  world_->updateSingleAabb(rb);
}

void PhysicsWorldImpl::Interpolate(float alpha) {
  bool any = false;
  for (BodyState* b : bodies_)
    if (b->body->interpolation != RigidbodyInterpolation::None && b->havePose && !b->kinematic) any = true;
  if (!any) return;
  alpha = std::clamp(alpha, 0.0f, 1.0f);
  // Parents first; a body below a moved one is placed again at its own pose.
  for (BodyState* b : bodies_) {
    if (!b->havePose || b->kinematic || !b->inBullet) continue;
    Vector3 pos = b->currPos;
    Quaternion rot = b->currRot;
    switch (b->body->interpolation) {
      case RigidbodyInterpolation::Interpolate:
        pos = Vector3::LerpUnclamped(b->prevPos, b->currPos, alpha);
        rot = Quaternion::Slerp(b->prevRot, b->currRot, alpha);
        break;
      case RigidbodyInterpolation::Extrapolate: {
        // Predicts ahead from the last step: 5 m/s at alpha 0.5 and a 0.02 s step adds 0.05 m.
        pos = b->currPos + FromBt(b->rb->getLinearVelocity()) * (alpha * lastDt_);
        const Vector3 w = FromBt(b->rb->getAngularVelocity());
        const float angle = w.magnitude() * alpha * lastDt_ * kRad2Deg;
        // The angular velocity is in world axes, so its turn multiplies from the left. Tiny angles
        // are skipped, which also avoids a zero-length axis.
        if (angle > 1e-4f) rot = Quaternion::AngleAxis(angle, w) * b->currRot;
        break;
      }
      case RigidbodyInterpolation::None: break;
    }
    b->body->transform().SetPositionAndRotation(pos, rot);
  }
  for (BodyState* b : bodies_) RecordVersions(*b);
}

// ---- PhysicsWorld: the public face ------------------------------------------------

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene), impl_(std::make_unique<PhysicsWorldImpl>(*this, scene)) {}
// Defaulted here because unique_ptr needs the complete PhysicsWorldImpl type to delete it.
PhysicsWorld::~PhysicsWorld() = default;
void PhysicsWorld::Step(float dt) { impl_->Step(dt); }
void PhysicsWorld::DeliverEvents() { impl_->Deliver(); }
// Syncs with zero step time; nothing is simulated and the step count stays.
void PhysicsWorld::SyncTransforms() { impl_->Sync(0); }
void PhysicsWorld::ApplyInterpolation(float alpha) { impl_->Interpolate(alpha); }
int64_t PhysicsWorld::stepCount() const { return impl_->steps(); }
bool PhysicsWorld::Raycast(Vector3 o, Vector3 d, float m, LayerMask mask, bool trig, RaycastHit* hit) const {
  return impl_->Raycast(o, d, m, mask, trig, hit);
}
void PhysicsWorld::RaycastAll(Vector3 o, Vector3 d, float m, LayerMask mask, bool trig, std::vector<RaycastHit>& out) const {
  impl_->RaycastAll(o, d, m, mask, trig, out);
}
bool PhysicsWorld::SphereCast(Vector3 o, float r, Vector3 d, float m, LayerMask mask, bool trig, RaycastHit* hit) const {
  return impl_->SphereCast(o, r, d, m, mask, trig, hit);
}
void PhysicsWorld::OverlapSphere(Vector3 p, float r, LayerMask mask, bool trig, std::vector<Collider*>& out) const {
  impl_->OverlapSphere(p, r, mask, trig, out);
}

}  // namespace dj
