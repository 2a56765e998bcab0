// PhysicsWorldImpl — the wheel colliders of each body. Per step and body: probe the
// ground under every wheel, compute the suspension forces, hand everything to the vehicle
// solver, then apply suspension, tyre and bump-stop forces to the body (and the reactions to
// a ground body) and store each wheel's state.
#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/physics/bullet/BulletConvert.h"
#include "platform/physics/bullet/WorldImpl.h"
#include "platform/physics/bullet/RayCast.h"
#include "platform/physics/wheel/VehicleSolver.h"

namespace dj {

namespace {

constexpr int kMaxWheelsPerBody = 64;
constexpr float kBumpStopRate = 0.3f;      // share of the penetration removed per step
constexpr float kBumpStopMaxSpeed = 2.0f;  // m/s
// Below this cosine between the wheel's up axis and the ground normal (about 78°) the
// travel's rate is taken at that angle, so a wheel against a wall cannot divide by zero.
constexpr float kMinUpAlongNormal = 0.2f;

/// The wheel's ground probe: nearest non-trigger collider that is not part of its vehicle.
struct WheelRayFilter : RayFilter {
  const PhysicsWorldImpl* world = nullptr;
  const BodyState* ownRoot = nullptr;
  int layer = 0;
  LayerMask exclude;
  WheelRayFilter() = default;
  WheelRayFilter(const PhysicsWorldImpl* w, const BodyState* root, int l, LayerMask ex) : world(w), ownRoot(root), layer(l), exclude(ex) {}

  bool AcceptObject(const btCollisionObject* o) const override {
    if (o->getUserIndex() == kTagBody) return static_cast<const BodyState*>(o->getUserPointer())->root != ownRoot;
    return o->getUserIndex() == kTagCollider;
  }
  bool AcceptHit(const btCollisionObject* o, int child) const override {
    const ColliderState* c = world->ResolveCollider(o, child);
    if (!c || !c->collider || c->collider->isTrigger) return false;
    if (c->body && c->body->root == ownRoot) return false;
    if (c->body && !c->body->body->detectCollisions) return false;
    if (c->collider->excludeLayers.Contains(layer)) return false;
    return !exclude.Contains(c->collider->gameObject()->layer());
  }
};

/// Per-wheel values kept between the probe and the force application.
struct WheelFrame {
  Vector3 localTop;       // top of travel relative to the body's object, body axes
  Quaternion localRot;    // wheel rotation relative to the body
  Vector3 top, up, contact, appPoint;
  float suspension = 0;   // N, spring and damper
  float extension = 0;    // m
  ColliderState* ground = nullptr;
  btRigidBody* groundBody = nullptr;
  Vector3 normal;
};

}  // namespace

void PhysicsWorldImpl::StepWheels(float dt) {
  for (BodyState* b : bodies_)
    if (!b->wheels.empty() && b->inBullet) StepWheelsOfBody(*b, dt);
}

void PhysicsWorldImpl::StepWheelsOfBody(BodyState& b, float dt) {
  btRigidBody* rb = b.rb.get();
  const int count = std::min(static_cast<int>(b.wheels.size()), kMaxWheelsPerBody);
  if (static_cast<int>(wheelScratch_.size()) < count) wheelScratch_.resize(static_cast<size_t>(count));
  WheelFrame frames[kMaxWheelsPerBody];

  // The physics pose of the body's object (its transform may show an interpolated pose).
  const btTransform& comPose = rb->getWorldTransform();
  const Quaternion bodyRot = FromBt(comPose.getRotation());
  const Vector3 com = FromBt(comPose.getOrigin());
  const Vector3 bodyPos = com - bodyRot * b.comOffset;
  Transform& bt = b.body->transform();
  const Vector3 shownPos = bt.position();
  const Quaternion shownInv = bt.rotation().inverse();
  const Vector3 gravity = b.gravity ? gravity_ : Vector3();
  const float g = gravity.magnitude();

  // Each wheel's top of travel and rotation relative to the body (metres along the body's
  // axes), from the local pose when the wheel sits right below the body's object.
  const Vector3 bodyScale = bt.lossyScale();
  for (int i = 0; i < count; ++i) {
    WheelCollider& w = *b.wheels[static_cast<size_t>(i)];
    Transform& wt = w.transform();
    WheelFrame& f = frames[i];
    if (wt.parent() == &bt) {
      f.localTop = Vector3::Scale(bodyScale, wt.localPosition() + wt.localRotation() * Vector3::Scale(wt.localScale(), w.center));
      f.localRot = wt.localRotation();
    } else {
      f.localTop = shownInv * (wt.TransformPoint(w.center) - shownPos);
      f.localRot = Quaternion::Normalize(shownInv * wt.rotation());
    }
  }
  // Static load shares from the wheels' places about the centre of mass.
  float xs[kMaxWheelsPerBody], zs[kMaxWheelsPerBody], sprung[kMaxWheelsPerBody];
  for (int i = 0; i < count; ++i) {
    const Vector3 local = frames[i].localTop - b.comOffset;
    xs[i] = local.x;
    zs[i] = local.z;
  }
  wheel::SprungMasses(b.mass, xs, zs, count, sprung);

  const Vector3 v = FromBt(rb->getLinearVelocity());
  const Vector3 av = FromBt(rb->getAngularVelocity());
  Vector3 force = FromBt(rb->getTotalForce()) + gravity * b.mass;
  Vector3 torque = FromBt(rb->getTotalTorque());

  // Ground probes, cast together: each starts one radius above the top of the travel, so
  // ground that has come through the top of the travel is still found (and pushed out by
  // the bump stop).
  RayQuery rays[kMaxWheelsPerBody];
  WheelRayFilter filters[kMaxWheelsPerBody];
  for (int i = 0; i < count; ++i) {
    WheelCollider& w = *b.wheels[static_cast<size_t>(i)];
    WheelFrame& f = frames[i];
    const float radius = std::max(w.radius, 1e-3f);
    const float travel = std::max(w.suspensionDistance, 0.0f);
    const Quaternion wheelRot = bodyRot * f.localRot;
    f.top = bodyPos + bodyRot * f.localTop;
    f.up = wheelRot * Vector3::up();
    filters[i] = WheelRayFilter(this, b.root, w.gameObject()->layer(), w.excludeLayers);
    rays[i].from = ToBt(f.top + f.up * radius);
    rays[i].to = ToBt(f.top - f.up * (travel + radius));
    rays[i].filter = &filters[i];
  }
  CastRays(*world_, rays, count, filters[0]);

  for (int i = 0; i < count; ++i) {
    WheelCollider& w = *b.wheels[static_cast<size_t>(i)];
    WheelFrame& f = frames[i];
    wheel::WheelContact& c = wheelScratch_[static_cast<size_t>(i)];
    c = wheel::WheelContact();
    const float radius = std::max(w.radius, 1e-3f);
    const float travel = std::max(w.suspensionDistance, 0.0f);
    c.radius = radius;
    c.inertia = 0.5f * std::max(w.mass, 0.01f) * radius * radius;
    c.motorTorque = w.motorTorque;
    c.brakeTorque = std::max(w.brakeTorque, 0.0f);
    c.dampingRate = std::max(w.wheelDampingRate, 0.0f);
    c.forward = w.forwardFriction;
    c.sideways = w.sidewaysFriction;
    c.omega = w.omega_;
    w.sprungMass_ = sprung[i];

    // The wheel's pose relative to the body, carried onto the body's physics pose.
    const Quaternion wheelRot = bodyRot * f.localRot;
    const Quaternion steered = wheelRot * Quaternion::AngleAxis(w.steerAngle, Vector3::up());
    const Vector3 fwd = steered * Vector3::forward();
    const Vector3 right = steered * Vector3::right();

    if (!rays[i].found) {
      f.extension = travel;
      continue;
    }
    const RayHit& hit = rays[i].hit;
    const float lift = radius;
    const float probe = travel + radius + lift;
    const float dist = hit.fraction * probe - lift;
    f.extension = std::clamp(dist - radius, 0.0f, travel);
    f.contact = f.top - f.up * dist;
    f.normal = FromBt(hit.normal.normalized());
    f.ground = ResolveCollider(hit.object, hit.childIndex);
    if (BodyState* gb = f.ground->body) f.groundBody = gb->rb.get();

    // Ground velocity under the contact (moving platforms, other vehicles).
    Vector3 groundVel;
    if (f.groundBody) groundVel = FromBt(f.groundBody->getVelocityInLocalPoint(ToBt(f.contact) - f.groundBody->getCenterOfMassPosition()));
    // Compression speed: how fast the suspension shortens. The travel is measured along
    // the wheel's up axis to the ground plane, so its rate is the body point's approach
    // speed along the contact normal divided by cos(up, normal). (Reading the velocity
    // along the up axis instead would count forward speed as compression whenever the
    // body pitches.) The body point at the contact also carries the axis's rotation.
    const Vector3 pointVel = v + Vector3::Cross(av, f.contact - com);
    const float upAlongNormal = std::max(Vector3::Dot(f.up, f.normal), kMinUpAlongNormal);
    const float compressionSpeed = -Vector3::Dot(pointVel - groundVel, f.normal) / upAlongNormal;

    // Spring with a preload of the static load, so the wheel rests at targetPosition.
    const JointSpring& s = w.suspensionSpring;
    const float rest = (1.0f - std::clamp(s.targetPosition, 0.0f, 1.0f)) * travel;
    float spring = sprung[i] * g + std::max(s.spring, 0.0f) * (rest - f.extension) + std::max(s.damper, 0.0f) * compressionSpeed;
    f.suspension = std::max(spring, 0.0f);

    f.appPoint = f.contact + f.up * w.forceAppPointDistance;
    const Vector3 r = f.appPoint - com;
    // The ground pushes along its normal (a tilted body gets no sideways push from it).
    force += f.normal * f.suspension;
    torque += Vector3::Cross(r, f.normal * f.suspension);

    // Tyre axes in the ground plane.
    const Vector3 tf = fwd - f.normal * Vector3::Dot(fwd, f.normal);
    const float tfl = tf.magnitude();
    c.grounded = true;
    c.r = r;
    c.groundVelocity = groundVel;
    c.bumpAxis = f.normal;
    const float pen = radius - dist;
    if (pen > 0) {
      c.bottomed = true;
      c.bumpSpeed = std::min(pen * kBumpStopRate / dt, kBumpStopMaxSpeed);
    }
    if (tfl > 1e-4f) {
      c.forwardDir = tf / tfl;
      Vector3 ts = right - f.normal * Vector3::Dot(right, f.normal) - c.forwardDir * Vector3::Dot(right, c.forwardDir);
      c.sideDir = ts.normalized();
      c.load = f.suspension + w.lastBumpForce_;
    } else {
      // Wheel standing on its tread edge against a wall: no tyre forces.
      c.forwardDir = fwd;
      c.sideDir = right;
      c.load = 0;
    }
  }

  wheel::BodyDynamics dyn;
  if (!b.kinematic) {
    dyn.invMass = rb->getInvMass();
    const btMatrix3x3& ii = rb->getInvInertiaTensorWorld();
    for (int r = 0; r < 3; ++r)
      for (int k = 0; k < 3; ++k) dyn.invInertia.m[r][k] = ii[r][k];
  }
  dyn.linearVelocity = v;
  dyn.angularVelocity = av;
  dyn.force = force;
  dyn.torque = torque;
  wheel::Solve(dyn, wheelScratch_.data(), count, dt);

  const float invDt = 1.0f / dt;
  for (int i = 0; i < count; ++i) {
    WheelCollider& w = *b.wheels[static_cast<size_t>(i)];
    WheelFrame& f = frames[i];
    const wheel::WheelContact& c = wheelScratch_[static_cast<size_t>(i)];
    w.omega_ = c.omega;
    w.spinAngle_ = std::fmod(w.spinAngle_ + c.omega * dt * kRad2Deg, 360.0f);
    w.extension_ = f.extension;
    w.grounded_ = c.grounded;
    if (!c.grounded) {
      w.hit_ = WheelHit();
      w.lastBumpForce_ = 0;
      continue;
    }
    const float bump = c.bumpImpulse * invDt;
    w.lastBumpForce_ = bump;
    const Vector3 total = f.normal * (f.suspension + bump) + c.tyreImpulse * invDt;
    if (!b.kinematic) {
      rb->applyForce(ToBt(total), ToBt(c.r));
      if (f.groundBody && !f.groundBody->isStaticOrKinematicObject()) {
        f.groundBody->applyForce(ToBt(-total), ToBt(f.contact) - f.groundBody->getCenterOfMassPosition());
        f.groundBody->activate();
      }
    }
    WheelHit& hit = w.hit_;
    hit.point = f.contact;
    hit.normal = f.normal;
    hit.forwardDir = c.forwardDir;
    hit.sidewaysDir = c.sideDir;
    hit.force = f.suspension + bump;
    hit.forwardSlip = c.forwardSlip;
    hit.sidewaysSlip = c.sidewaysSlip;
    hit.collider = f.ground->collider;
  }
  if (static_cast<int>(b.wheels.size()) > count && !b.wheels.empty()) {
    static bool warned = false;
    if (!warned) {
      warned = true;
      Log::Warning("Physics", "Body '" + b.body->gameObject()->name() + "' has more than 64 wheels; the rest are ignored");
    }
  }
}

}  // namespace dj
