// PhysicsWorldImpl — the Bullet world, registration of colliders, bodies and joints,
// binding colliders to bodies, building shapes and syncing edits before a step.
#include "platform/physics/bullet/WorldImpl.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/text/TextFormat.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/TerrainData.h"
#include "platform/physics/WheelCollider.h"
#include "platform/physics/bullet/BulletConvert.h"

namespace dj {

namespace {

// AddBody gives this pair to Bullet as the body's sleeping thresholds: a body may fall asleep only
// after both its linear and its angular speed have stayed below them.
constexpr float kLinearSleep = 0.08f;   // m/s
constexpr float kAngularSleep = 0.1f;   // rad/s

// A separate collision object reads its collider's material at the moment of contact, while a body
// returns the pointer cached by UpdateMassProperties, taken from its first child. All children of
// one compound therefore share one material in contacts. The result can be null, and the combine
// functions below pass that on unchanged.
const PhysicMaterial* MaterialOf(const btCollisionObject* o) {
  if (o->getUserIndex() == kTagCollider) {
    auto* c = static_cast<const ColliderState*>(o->getUserPointer());
    return c->collider ? c->collider->sharedMaterial.get() : nullptr;
  }
  if (o->getUserIndex() == kTagBody) return static_cast<const BodyState*>(o->getUserPointer())->material;
  return nullptr;
}

btScalar CombinedFriction(const btCollisionObject* a, const btCollisionObject* b) {
  return PhysicMaterial::CombineFriction(MaterialOf(a), MaterialOf(b));
}
btScalar CombinedRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  return PhysicMaterial::CombineBounce(MaterialOf(a), MaterialOf(b));
}

/// Broadphase filter: the fixed rules (no static pairs, nothing inside one body, no proxies).
struct OverlapFilter : btOverlapFilterCallback {
  // Bullet asks this when two bounding boxes first overlap and then keeps the answer with the
  // pair, so only rules that hold for as long as both objects stay added belong here. An installed
  // callback replaces Bullet's own group and mask test, so the filter groups passed when objects
  // are added do not decide which pairs form.
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    if (!a || !b) return false;
    if (a->getUserIndex() == kTagProxy || b->getUserIndex() == kTagProxy) return false;
    BodyState* ba = PhysicsWorldImpl::BodyOf(a);
    BodyState* bb = PhysicsWorldImpl::BodyOf(b);
    if (!ba && !bb) return false;
    // Followers resolve to their body through ColliderState, so a trigger or concave mesh on a
    // body does not pair with that body's own compound or with its other followers.
    if (ba && ba == bb) return false;
    return true;
  }
};

/// Narrowphase gate: the rules that can change at run time (layers, flags, joints).
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  // The callback carries no user data, so the world is reached through whichever object has a
  // body. The overlap filter lets through only pairs in which at least one of them does.
  PhysicsWorldImpl* world = nullptr;
  if (BodyState* ba = PhysicsWorldImpl::BodyOf(a)) world = ba->world;
  else if (BodyState* bb = PhysicsWorldImpl::BodyOf(b)) world = bb->world;
  if (world && !world->PairAllowed(a, b)) {
    // Drop what an earlier step found, so neither the solver nor the events see it.
    if (pair.m_algorithm) {
      btManifoldArray manifolds;
      pair.m_algorithm->getAllContactManifolds(manifolds);
      for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
    }
    // Returning skips contact generation but leaves the pair in the broadphase cache. The question
    // is asked again at the next collision pass, so contacts resume once PairAllowed accepts the
    // pair.
    return;
  }
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

Vector3 Abs(Vector3 v) { return Vector3(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)); }
float MaxAbs(Vector3 v) { return std::max(std::fabs(v.x), std::max(std::fabs(v.y), std::fabs(v.z))); }

}  // namespace

// ---- construction ----------------------------------------------------------------

PhysicsWorldImpl::PhysicsWorldImpl(PhysicsWorld& o, Scene& scene) : owner(o), scene_(scene) {
  // Creation order matters: the dispatcher needs the configuration, and the world takes raw
  // pointers to dispatcher, broadphase, solver and configuration. All of them, and the filter
  // handed to the pair cache below, must outlive the world's use of them.
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  dispatcher_->setNearCallback(&NearCallback);
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
  filter_ = std::make_unique<OverlapFilter>();
  broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
  // Static objects are moved by hand (updateSingleAabb); only active ones are refreshed.
  world_->setForceUpdateAllAabbs(false);
  // The copy lets Sync notice a later change of the global gravity and pass it to Bullet only
  // then.
  gravity_ = Physics::gravity();
  world_->setGravity(ToBt(gravity_));
  // These two hooks are Bullet globals rather than settings of one world, so they apply to
  // contacts in any world of the process.
  gCalculateCombinedFrictionCallback = &CombinedFriction;
  gCalculateCombinedRestitutionCallback = &CombinedRestitution;
}

PhysicsWorldImpl::~PhysicsWorldImpl() {
  // Teardown runs from dependents to what they depend on: constraints refer to bodies, and Detach
  // edits the child list and compound of a collider's body, so bodies go last. Clearing state_ and
  // world_ on the components matters because they may outlive this world, and a set state_ would
  // make a later Add call return at once.
  for (JointState* j : joints_) {
    DestroyConstraint(*j);
    if (j->joint) {
      j->joint->state_ = nullptr;
      j->joint->world_ = nullptr;
    }
    delete j;
  }
  joints_.clear();
  for (ColliderState* c : colliders_) {
    Detach(*c);
    if (c->collider) {
      c->collider->state_ = nullptr;
      c->collider->world_ = nullptr;
    }
    delete c;
  }
  colliders_.clear();
  for (WheelCollider* w : wheels_) {
    delete w->state_;
    w->state_ = nullptr;
    w->world_ = nullptr;
  }
  wheels_.clear();
  for (BodyState* b : bodies_) {
    ReleaseProxy(b);
    if (b->inBullet) world_->removeRigidBody(b->rb.get());
    if (b->body) {
      b->body->state_ = nullptr;
      b->body->world_ = nullptr;
    }
    delete b;
  }
  bodies_.clear();
}

// ---- registration --------------------------------------------------------------

void PhysicsWorldImpl::AddCollider(Collider* c) {
  // A set state_ means the component is already registered, so a repeated call does nothing.
  if (c->state_) return;
  auto* s = new ColliderState();
  s->collider = c;
  s->world = this;
  // Colliders and bodies draw from the same counter, so an id is unique across both. Trigger and
  // contact pairs are keyed by it, and Rebind uses a body's id to break ties when sorting.
  s->id = nextId_++;
  c->state_ = s;
  c->world_ = &owner;
  bindingsDirty_ = true;
  joinedSinceSync_ = true;
  // A wheel gets a ColliderState but no Bullet object, and it is listed in wheels_ instead of
  // colliders_. Its state is therefore reachable only through the component, which is why removal
  // and the destructor handle wheels separately. Its body is filled in by the next Rebind.
  if (c->isWheel()) {
    wheels_.push_back(static_cast<WheelCollider*>(c));
    return;
  }
  colliders_.push_back(s);
  // In Bullet at once, so a query right after creation sees it.
  Attach(*s, FindBody(c));
}

void PhysicsWorldImpl::RemoveCollider(Collider* c, bool notify) {
  ColliderState* s = c->state_;
  if (!s) return;
  bindingsDirty_ = true;
  if (c->isWheel()) {
    std::erase(wheels_, static_cast<WheelCollider*>(c));
    // Bodies hold plain pointers to their wheels, so the wheel is taken out of those lists now
    // instead of waiting for the next Rebind to refill them.
    for (BodyState* b : bodies_) std::erase(b->wheels, static_cast<WheelCollider*>(c));
    c->state_ = nullptr;
    c->world_ = nullptr;
    delete s;
    return;
  }
  Detach(*s);
  std::erase(colliders_, s);
  c->state_ = nullptr;
  c->world_ = nullptr;
  // Pairs that name this collider must be closed before its state is deleted. With notify set,
  // EndPairsOf deals with them; without it, they are only marked as not alive here.
  if (notify) {
    EndPairsOf(s);
  } else {
    for (TriggerPair& p : triggerPairs_)
      if (p.key.a == s->id || p.key.b == s->id) p.alive = false;
    for (ContactPair& p : contactPairs_)
      if (p.key.a == s->id || p.key.b == s->id) p.alive = false;
  }
  delete s;
}

void PhysicsWorldImpl::AddBody(Rigidbody* r) {
  if (r->state_) return;
  auto* b = new BodyState();
  b->body = r;
  b->world = this;
  b->id = nextId_++;
  // The first argument turns on the compound's internal bounding-box tree and the second reserves
  // room for four children. More than four can still be added.
  b->compound = std::make_unique<btCompoundShape>(true, 4);
  // The mass is checked and applied by the first sync below.
  btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, b->compound.get(), btVector3(1, 1, 1));
  b->rb = std::make_unique<btRigidBody>(info);
  b->rb->setUserPointer(b);
  b->rb->setUserIndex(kTagBody);
  b->rb->setSleepingThresholds(kLinearSleep, kAngularSleep);
  b->rb->setDamping(0, 0);
  b->comLocal = r->centerOfMass_;
  r->state_ = b;
  r->world_ = &owner;
  Transform& t = r->transform();
  // Bullet puts a body's origin at its centre of mass, while the Transform has its own pivot;
  // comOffset is the step between them in metres along the body's axes. With scale 2 and a local
  // centre of (0, -0.25, 0) the offset is (0, -0.5, 0), so an unrotated object at height 1 has its
  // Bullet origin at height 0.5.
  b->comOffset = Vector3::Scale(t.lossyScale(), b->comLocal);
  b->rb->setWorldTransform(ToBt(t.position() + t.rotation() * b->comOffset, t.rotation()));
  b->rb->setInterpolationWorldTransform(b->rb->getWorldTransform());
  // No synced mass can equal -1, because SyncBodyFields raises it to at least 1e-4. The comparison
  // there must differ, which marks the mass properties for computing.
  b->mass = -1;  // fields applied by the first sync
  b->kinematic = r->isKinematic;
  b->expectedVersion = t.version();
  bindingsDirty_ = true;  // before the sync: the mass check waits for the wheels to be bound
  SyncBodyFields(*b);
  // RemoveBody stores the velocities in these pending fields, so a body that moves from one
  // scene's world to another keeps its motion.
  b->rb->setLinearVelocity(ToBt(r->pendingVelocity_));
  b->rb->setAngularVelocity(ToBt(r->pendingAngularVelocity_));
  bodies_.push_back(b);
  bindingsDirty_ = true;
  joinedSinceSync_ = true;
}

void PhysicsWorldImpl::RemoveBody(Rigidbody* r, bool teardown) {
  BodyState* b = r->state_;
  if (!b) return;
  // Keep the velocity for a later return to a world.
  r->pendingVelocity_ = FromBt(b->rb->getLinearVelocity());
  r->pendingAngularVelocity_ = FromBt(b->rb->getAngularVelocity());
  // The constraints go while the Bullet body still exists. The joint states stay registered with
  // both ends cleared, since the joint components themselves are not being removed.
  for (JointState* j : joints_) {
    if (j->a == b || j->b == b) {
      DestroyConstraint(*j);
      j->a = j->b = nullptr;
    }
  }
  ReleaseProxy(b);
  for (WheelCollider* w : b->wheels) w->state_->body = nullptr;
  // The body must leave bodies_ and lose its state_ before the colliders are attached again
  // further down. FindBody accepts any Rigidbody with a state in this world and would otherwise
  // hand them back to the body being deleted.
  std::erase(bodies_, b);
  r->state_ = nullptr;
  r->world_ = nullptr;
  // Its colliders become static (or join a body further up) at once.
  std::vector<ColliderState*> moved = b->children;
  moved.insert(moved.end(), b->followers.begin(), b->followers.end());
  for (ColliderState* c : moved) Detach(*c);
  if (b->inBullet) world_->removeRigidBody(b->rb.get());
  // On teardown the colliders stay detached, with no Bullet object and no body; otherwise each one
  // is built anew for the next body up the hierarchy, or as static geometry.
  if (!teardown)
    for (ColliderState* c : moved) Attach(*c, FindBody(c->collider));
  delete b;
  bindingsDirty_ = true;
}

void PhysicsWorldImpl::AddJoint(Joint* j) {
  // Joining only records the joint; no Bullet constraint is created at this point.
  if (j->state_) return;
  auto* s = new JointState();
  s->joint = j;
  s->world = this;
  j->state_ = s;
  j->world_ = &owner;
  joints_.push_back(s);
}

void PhysicsWorldImpl::RemoveJoint(Joint* j) {
  JointState* s = j->state_;
  if (!s) return;
  DestroyConstraint(*s);
  std::erase(joints_, s);
  j->state_ = nullptr;
  j->world_ = nullptr;
  delete s;
}

// ---- binding -------------------------------------------------------------------

BodyState* PhysicsWorldImpl::FindBody(const Component* c) const {
  // The search starts at the component's own object, so a body there wins over one on a parent. A
  // Rigidbody that is not registered with this world is passed over and the walk continues
  // upwards; null means that the collider is static.
  for (const Transform* t = &c->gameObject()->transform(); t; t = t->parent()) {
    for (const auto& comp : t->gameObject()->components()) {
      if (!comp->GetType().IsA(Rigidbody::StaticType())) continue;
      auto* r = static_cast<Rigidbody*>(comp.get());
      if (r->state_ && r->world_ == &owner) return r->state_;
    }
  }
  return nullptr;
}

BodyState* PhysicsWorldImpl::BodyOf(const btCollisionObject* o) {
  if (!o) return nullptr;
  if (o->getUserIndex() == kTagBody) return static_cast<BodyState*>(o->getUserPointer());
  // For a static collider this is null, just as it is for a proxy or an untagged object. Callers
  // can thus treat a null result as having no body.
  if (o->getUserIndex() == kTagCollider) return static_cast<const ColliderState*>(o->getUserPointer())->body;
  return nullptr;
}

ColliderState* PhysicsWorldImpl::ResolveCollider(const btCollisionObject* o, int childIndex) const {
  if (!o) return nullptr;
  if (o->getUserIndex() == kTagCollider) return static_cast<ColliderState*>(o->getUserPointer());
  if (o->getUserIndex() == kTagBody) {
    auto* b = static_cast<BodyState*>(o->getUserPointer());
    // The index Bullet reports for a compound works directly as an index into children, because
    // Attach and Detach keep both in the same order. An index outside the list, such as -1, falls
    // back to the first child.
    if (childIndex >= 0 && childIndex < static_cast<int>(b->children.size())) return b->children[static_cast<size_t>(childIndex)];
    return b->children.empty() ? nullptr : b->children.front();
  }
  return nullptr;
}

void PhysicsWorldImpl::Rebind() {
  // Once this flag is down, SyncBodyFields may judge a refused mass, since by then the wheels are
  // bound to their bodies and SafeMass can count them.
  bindingsDirty_ = false;
  for (BodyState* b : bodies_) {
    int depth = 0;
    b->parent = b->body->transform().parent();
    for (Transform* t = b->body->transform().parent(); t; t = t->parent()) ++depth;
    b->depth = depth;
    // The loop below does not stop at the first match, so root ends as the topmost registered
    // body. For bodies A, B and C nested in that order, each directly under the last and A at the
    // top of the scene, C gets depth 2 and root A.
    b->root = b;
    for (Transform* t = b->body->transform().parent(); t; t = t->parent()) {
      for (const auto& comp : t->gameObject()->components()) {
        if (!comp->GetType().IsA(Rigidbody::StaticType())) continue;
        auto* r = static_cast<Rigidbody*>(comp.get());
        if (r->state_ && r->world_ == &owner) b->root = r->state_;
      }
    }
  }
  // Parents come before the bodies below them, and equal depths are ordered by id, so the order
  // does not depend on how the list was shuffled before.
  std::stable_sort(bodies_.begin(), bodies_.end(),
                   [](const BodyState* x, const BodyState* y) { return x->depth != y->depth ? x->depth < y->depth : x->id < y->id; });
  for (ColliderState* c : colliders_) {
    BodyState* nb = FindBody(c->collider);
    // Only a changed binding costs a rebuild. Detaching a collider that still belongs to the same
    // body would throw away its shape and its current contacts for nothing.
    if (nb != c->body) {
      Detach(*c);
      Attach(*c, nb);
    }
  }
  for (BodyState* b : bodies_) b->wheels.clear();
  for (WheelCollider* w : wheels_) {
    BodyState* b = FindBody(w);
    w->state_->body = b;
    if (b) b->wheels.push_back(w);
  }
  for (BodyState* b : bodies_) {
    // Bodies that carry wheels are driven every step and never sleep.
    const bool wheeled = !b->wheels.empty();
    // Bullet's setActivationState does not leave DISABLE_DEACTIVATION once it is set, so a body
    // that lost its last wheel needs the forced variant to be able to sleep again. Kinematic
    // bodies are left out because they hold that state for their own reasons.
    if (wheeled) b->rb->setActivationState(DISABLE_DEACTIVATION);
    else if (b->rb->getActivationState() == DISABLE_DEACTIVATION && !b->kinematic) b->rb->forceActivationState(ACTIVE_TAG);
  }
}

namespace {
ColliderState::Role DesiredRole(const ShapeDesc& d, bool trigger, const BodyState* body) {
  if (d.kind == ShapeDesc::Kind::None) return ColliderState::Role::None;
  if (!body) return ColliderState::Role::Static;
  // Contact response is switched per collision object, not per compound child, so a trigger on a
  // body needs an object of its own that follows the body.
  if (trigger) return ColliderState::Role::Follower;
  const bool concave = d.kind == ShapeDesc::Kind::TriangleMesh || d.kind == ShapeDesc::Kind::Heightfield;
  // A triangle mesh on a body that is not kinematic falls through to Child, where BuildShape swaps
  // it for its convex hull. On a kinematic body the exact mesh is kept in a separate object.
  if (concave && body->kinematic) return ColliderState::Role::Follower;
  return ColliderState::Role::Child;
}
}  // namespace

void PhysicsWorldImpl::Attach(ColliderState& c, BodyState* body) {
  Collider* col = c.collider;
  Transform& t = col->transform();
  // The collider must be detached on entry. Body and trigger flag are stored before BuildShape
  // runs because it reads them to choose between exact mesh and hull; description, scale and
  // version are the snapshot that SyncCollider later compares against.
  c.body = body;
  c.desc = ShapeDesc();
  col->DescribeShape(c.desc);
  c.scale = t.lossyScale();
  c.trigger = col->isTrigger;
  c.expectedVersion = t.version();
  ColliderState::Role role = DesiredRole(c.desc, c.trigger, body);
  // When the shape cannot be built, the body stays recorded but the role is None. If the
  // description still asks for a shape, SyncCollider finds that the wanted role differs and tries
  // again on the next Sync.
  if (role == ColliderState::Role::None || !BuildShape(c)) {
    c.role = ColliderState::Role::None;
    return;
  }
  c.role = role;
  switch (role) {
    case ColliderState::Role::Static: {
      c.object = std::make_unique<btCollisionObject>();
      c.object->setCollisionShape(c.shape.get());
      c.object->setUserPointer(&c);
      c.object->setUserIndex(kTagCollider);
      int flags = btCollisionObject::CF_STATIC_OBJECT;
      // With this flag Bullet still detects the overlap but the solver applies no push, which is
      // what a trigger needs.
      if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
      c.object->setCollisionFlags(flags);
      Vector3 pos = t.TransformPoint(c.desc.center);
      Quaternion rot = t.rotation();
      if (c.desc.kind == ShapeDesc::Kind::Heightfield) {
        // Bullet centres a height field on its bounds; the terrain's origin is its corner.
        pos = t.position() + Vector3(c.desc.terrain->size.x * 0.5f, c.data->heightMid, c.desc.terrain->size.z * 0.5f);
        // The terrain's rotation is ignored. With its corner at the origin, a size of 100 by 100 m
        // and heights from 0 to 20 m, the object is centred at (50, 10, 50).
        rot = Quaternion::identity();
      }
      c.object->setWorldTransform(ToBt(pos, rot));
      world_->addCollisionObject(c.object.get(), btBroadphaseProxy::StaticFilter, btBroadphaseProxy::AllFilter);
      break;
    }
    case ColliderState::Role::Child: {
      ComputeRelativePose(c);
      // relPos is measured from the body's pivot, but compound children are placed relative to the
      // centre of mass, so the offset is subtracted.
      btTransform ct(ToBt(c.relRot), ToBt(c.relPos - body->comOffset));
      // The count before adding is the slot the new child will take. Slot, childIndex and position
      // in children must stay equal, as Detach and ResolveCollider depend on it.
      c.childIndex = body->compound->getNumChildShapes();
      body->compound->addChildShape(ct, c.shape.get());
      body->children.push_back(&c);
      body->massDirty = true;
      break;
    }
    case ColliderState::Role::Follower: {
      c.object = std::make_unique<btCollisionObject>();
      c.object->setCollisionShape(c.shape.get());
      c.object->setUserPointer(&c);
      c.object->setUserIndex(kTagCollider);
      int flags = btCollisionObject::CF_KINEMATIC_OBJECT;
      if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
      c.object->setCollisionFlags(flags);
      // Forced bounds updates are off, so only active objects have their bounds refreshed each
      // step. Staying active also keeps a follower's pairs tested while the other object is static
      // or asleep.
      c.object->setActivationState(DISABLE_DEACTIVATION);
      ComputeRelativePose(c);
      body->followers.push_back(&c);
      // The follower is placed before it is added, because Bullet computes the first broadphase
      // bounds from the transform it has at that moment.
      PlaceFollower(c);
      world_->addCollisionObject(c.object.get(), btBroadphaseProxy::KinematicFilter, btBroadphaseProxy::AllFilter);
      break;
    }
    case ColliderState::Role::None: break;
  }
}

void PhysicsWorldImpl::Detach(ColliderState& c) {
  switch (c.role) {
    case ColliderState::Role::Static:
    case ColliderState::Role::Follower:
      if (c.object) world_->removeCollisionObject(c.object.get());
      c.object.reset();
      if (c.body) std::erase(c.body->followers, &c);
      break;
    case ColliderState::Role::Child: {
      BodyState* b = c.body;
      const int idx = c.childIndex;
      const int last = static_cast<int>(b->children.size()) - 1;
      // Bullet moves its last child into the removed slot; mirror that.
      b->compound->removeChildShapeByIndex(idx);
      // With children A, B and C, removing A moves C into slot 0: the list becomes C, B and C's
      // childIndex becomes 0. Removing the last child needs no move, only the pop below.
      if (idx != last) {
        b->children[static_cast<size_t>(idx)] = b->children[static_cast<size_t>(last)];
        b->children[static_cast<size_t>(idx)]->childIndex = idx;
      }
      b->children.pop_back();
      b->massDirty = true;
      // Contact points of the body may name child indices that no longer mean the same.
      if (b->inBullet) world_->getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(b->rb->getBroadphaseHandle(), dispatcher_.get());
      break;
    }
    case ColliderState::Role::None: break;
  }
  c.role = ColliderState::Role::None;
  c.childIndex = -1;
  c.body = nullptr;
  // The shape goes only now that neither a collision object nor the compound points to it. The
  // data follows because mesh and height-field shapes read straight from its arrays.
  c.shape.reset();
  c.data.reset();
}

bool PhysicsWorldImpl::BuildShape(ColliderState& c) {
  const ShapeDesc& d = c.desc;
  // Boxes, spheres and capsules look the same when mirrored, so they use the absolute scale. Mesh
  // vertices are multiplied by the signed scale instead, which keeps a mirrored mesh mirrored.
  const Vector3 s = Abs(c.scale);
  c.volume = 0;
  ShapeDesc::Kind kind = d.kind;
  if (kind == ShapeDesc::Kind::TriangleMesh && c.body && !c.body->kinematic && !c.trigger) {
    // A moving body cannot carry a concave mesh: use its hull.
    if (!c.warnedConvex) {
      c.warnedConvex = true;
      Log::Warning("Physics", "Mesh collider on '" + c.collider->gameObject()->name() +
                                  "' moves with a body but is not convex; its convex hull is used");
    }
    kind = ShapeDesc::Kind::ConvexMesh;
  }
  switch (kind) {
    case ShapeDesc::Kind::None: return false;
    case ShapeDesc::Kind::Box: {
      // Bullet takes half extents. A size of (2, 1, 4) with scale (1, 2, 1) gives (1, 1, 2) and a
      // volume of 16. The lower bound of 1 mm keeps a flat or zero size from producing a
      // degenerate box.
      Vector3 half = Vector3::Scale(Abs(d.size), s) * 0.5f;
      half = Vector3::Max(half, Vector3(1e-3f, 1e-3f, 1e-3f));
      c.shape = std::make_unique<btBoxShape>(ToBt(half));
      c.volume = 8 * half.x * half.y * half.z;
      return true;
    }
    case ShapeDesc::Kind::Sphere: {
      // A sphere cannot be stretched, so the largest axis scale sets its radius.
      const float r = std::max(std::fabs(d.radius) * MaxAbs(s), 1e-3f);
      c.shape = std::make_unique<btSphereShape>(r);
      c.volume = 4.18879f * r * r * r;
      return true;
    }
    case ShapeDesc::Kind::Capsule: {
      const int axis = (d.direction >= 0 && d.direction <= 2) ? d.direction : 1;
      const float axial = axis == 0 ? s.x : (axis == 1 ? s.y : s.z);
      const float radial = axis == 0 ? std::max(s.y, s.z) : (axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y));
      const float r = std::max(std::fabs(d.radius) * radial, 1e-3f);
      // The described height includes both round ends, while Bullet wants only the straight part
      // between them. Height 2 with radius 0.5 leaves 1; a height below twice the radius leaves 0,
      // and the capsule becomes a sphere.
      const float cyl = std::max(std::fabs(d.height) * axial - 2 * r, 0.0f);
      if (axis == 0) c.shape = std::make_unique<btCapsuleShapeX>(r, cyl);
      else if (axis == 2) c.shape = std::make_unique<btCapsuleShapeZ>(r, cyl);
      else c.shape = std::make_unique<btCapsuleShape>(r, cyl);
      c.volume = 4.18879f * r * r * r + 3.14159f * r * r * cyl;
      return true;
    }
    case ShapeDesc::Kind::ConvexMesh: {
      if (!d.vertices || d.vertices->empty()) return false;
      auto hull = std::make_unique<btConvexHullShape>();
      Vector3 mn = Vector3::Scale(d.vertices->front(), c.scale), mx = mn;
      for (const Vector3& v : *d.vertices) {
        const Vector3 p = Vector3::Scale(v, c.scale);
        // The false argument puts off the bounds update, which is then done once after the last
        // point instead of for each one.
        hull->addPoint(ToBt(p), false);
        mn = Vector3::Min(mn, p);
        mx = Vector3::Max(mx, p);
      }
      hull->recalcLocalAabb();
      hull->setMargin(0.01f);
      const Vector3 e = mx - mn;
      // The volume is estimated as half of the bounding box; a hull spanning 2 by 1 by 1 m counts
      // as 1. It only weighs this collider against the others on the body, and the 1 mm minimum
      // per axis keeps a flat hull from weighing nothing.
      c.volume = 0.5f * std::max(e.x, 1e-3f) * std::max(e.y, 1e-3f) * std::max(e.z, 1e-3f);
      c.shape = std::move(hull);
      return true;
    }
    case ShapeDesc::Kind::TriangleMesh: {
      if (!d.vertices || !d.triangles || d.triangles->size() < 3 || d.vertices->empty()) return false;
      // Bullet keeps pointers to the vertex and index arrays rather than copies, so ShapeData must
      // live as long as the shape and its arrays must not grow after the pointers are taken. The
      // volume stays 0, so such a mesh adds nothing to mass or inertia.
      c.data = std::make_unique<ShapeData>();
      c.data->floats.reserve(d.vertices->size() * 3);
      for (const Vector3& v : *d.vertices) {
        const Vector3 p = Vector3::Scale(v, c.scale);
        c.data->floats.push_back(p.x);
        c.data->floats.push_back(p.y);
        c.data->floats.push_back(p.z);
      }
      // Whole-number division drops an incomplete last triangle: 8 indices become 6, which makes
      // two triangles.
      c.data->indices.assign(d.triangles->begin(), d.triangles->begin() + static_cast<long>(d.triangles->size() / 3 * 3));
      c.data->triangles = std::make_unique<btTriangleIndexVertexArray>(
          static_cast<int>(c.data->indices.size() / 3), c.data->indices.data(), 3 * static_cast<int>(sizeof(int)),
          static_cast<int>(d.vertices->size()), c.data->floats.data(), 3 * static_cast<int>(sizeof(btScalar)));
      c.shape = std::make_unique<btBvhTriangleMeshShape>(c.data->triangles.get(), true);
      return true;
    }
    case ShapeDesc::Kind::Heightfield: {
      const TerrainData* td = d.terrain;
      if (!td) return false;
      const int n = td->heightmapResolution;
      if (n < 2) return false;
      c.data = std::make_unique<ShapeData>();
      c.data->floats.resize(static_cast<size_t>(n) * static_cast<size_t>(n));
      float mn = 1e30f, mx = -1e30f;
      for (int z = 0; z < n; ++z) {
        for (int x = 0; x < n; ++x) {
          // Heights are stored in metres already, so the local scaling below leaves the vertical
          // axis at 1. Samples lie row by row along z, with x running fastest.
          const float h = td->GetHeight(x, z) * td->size.y;
          c.data->floats[static_cast<size_t>(z) * static_cast<size_t>(n) + static_cast<size_t>(x)] = h;
          mn = std::min(mn, h);
          mx = std::max(mx, h);
        }
      }
      // Flat terrain would give a height range of zero, so the range is widened to 1 mm. The
      // middle of this range is what Attach uses to lift the shape to its true height.
      if (mx - mn < 1e-3f) mx = mn + 1e-3f;
      c.data->heightMid = 0.5f * (mn + mx);
      auto hf = std::make_unique<btHeightfieldTerrainShape>(n, n, c.data->floats.data(), mn, mx, 1, false);
      // A grid of n samples has n - 1 cells per side. With 5 samples over 100 m, each cell is 25 m
      // wide.
      hf->setLocalScaling(btVector3(td->size.x / static_cast<float>(n - 1), 1, td->size.z / static_cast<float>(n - 1)));
      c.shape = std::move(hf);
      return true;
    }
  }
  return false;
}

void PhysicsWorldImpl::ComputeRelativePose(ColliderState& c) {
  if (!c.body) return;
  Transform& bt = c.body->body->transform();
  Transform& ct = c.collider->transform();
  const Quaternion inv = bt.rotation().inverse();
  // The result is in metres along the body's axes, with scale already included through
  // TransformPoint. It is measured between the two Transforms, not from the Bullet pose, so a step
  // in progress does not disturb it.
  c.relPos = inv * (ct.TransformPoint(c.desc.center) - bt.position());
  c.relRot = Quaternion::Normalize(inv * ct.rotation());
}

void PhysicsWorldImpl::PlaceFollower(ColliderState& c) {
  if (!c.object || !c.body) return;
  // Placement starts from the Bullet pose of the body, whose origin is the centre of mass;
  // subtracting comOffset turns the pivot-relative position into one that fits it.
  const btTransform& bt = c.body->rb->getWorldTransform();
  btTransform rel(ToBt(c.relRot), ToBt(c.relPos - c.body->comOffset));
  c.object->setWorldTransform(bt * rel);
  c.object->setInterpolationWorldTransform(c.object->getWorldTransform());
}

// ---- sync ----------------------------------------------------------------------

namespace {
constexpr float kLongestStep = 0.02f;  // s, Bullet's longest internal step

/// The mass a body gets when its own is refused and it never had a valid one: 1 kg, or
/// for a vehicle the least mass its suspensions carry without overshooting in one step
/// (each wheel's share at least twice spring·dt² and damper·dt). A 1 kg car on car
/// springs would be thrown kilometres into the air.
float SafeMass(const BodyState& b) {
  float wheels = 0;
  for (const WheelCollider* w : b.wheels) {
    const JointSpring& s = w->suspensionSpring;
    // For a spring of 35000 and a damper of 4500, the spring term is 14 and the damper term 90.
    // The larger one doubled gives 180 per wheel, so four such wheels need about 720 kg.
    wheels += 2 * std::max(std::max(s.spring, 0.0f) * kLongestStep * kLongestStep, std::max(s.damper, 0.0f) * kLongestStep);
  }
  return std::max(1.0f, std::ceil(wheels));
}
}  // namespace

void PhysicsWorldImpl::SyncBodyFields(BodyState& b) {
  Rigidbody* r = b.body;
  float field = r->mass;
  // Written as a negated comparison so that NaN, which fails every comparison, is caught along
  // with zero and negative values.
  if (!(field > 0) || !std::isfinite(field)) {
    if (bindingsDirty_) {
      // The wheels a body carries are known after the next rebind: 1 kg until then.
      field = b.validMass > 0 ? b.validMass : 1.0f;
    } else {
      // 0, negative, NaN or infinite: a body without a real mass would turn its vehicle
      // into NaN. The field is refused and reads the mass in use from here on.
      const float safe = b.validMass > 0 ? b.validMass : SafeMass(b);
      Log::Error("Physics", "Rigidbody '" + r->transform().path() + "': mass " + TextFormat::FloatToText(field) +
                                " is not a positive finite number; using " + TextFormat::FloatToText(safe) + " kg");
      r->mass = field = safe;
    }
  }
  // Only a mass the body has been stepped with counts as its previous one (a body made in
  // code holds the default 1 kg until its fields are set).
  if (!bindingsDirty_ && field == r->mass) b.validMass = field;
  // The floor applies to the value used in the simulation; a tiny positive mass stays as written
  // in the Rigidbody's field.
  const float mass = std::max(field, 1e-4f);
  // This is worked out before the cached flags are overwritten below, as comparing afterwards
  // would find no difference.
  const bool needReAdd = !b.inBullet || r->isKinematic != b.kinematic || r->useGravity != b.gravity;
  if (mass != b.mass) {
    b.mass = mass;
    b.massDirty = true;
  }
  b.kinematic = r->isKinematic;
  b.gravity = r->useGravity;
  if (r->collisionDetectionMode != b.ccd) {
    b.ccd = r->collisionDetectionMode;
    b.massDirty = true;  // the swept sphere follows the shape size
  }
  if (needReAdd) ReAddBody(b);
}

void PhysicsWorldImpl::ReAddBody(BodyState& b) {
  btRigidBody* rb = b.rb.get();
  // Bullet sorts a body by its flags when it is added, so switching between kinematic and dynamic
  // needs a removal first and an addition after all flags are set.
  if (b.inBullet) world_->removeRigidBody(rb);
  int flags = rb->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
  if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  rb->setCollisionFlags(flags);
  if (b.kinematic) {
    // Zero mass means zero inverse mass, so contacts cannot push a kinematic body.
    rb->setMassProps(0, btVector3(0, 0, 0));
    rb->setActivationState(DISABLE_DEACTIVATION);
    // Forgetting the previous pose makes the first kinematic step start from the current one, with
    // zero velocity, instead of a jump from an old position.
    b.haveKinPose = false;
  } else {
    // UpdateMassProperties computes the inertia for kinematic bodies too and merely withholds it
    // from Bullet, so a body that turns dynamic can take the stored value here.
    rb->setMassProps(b.mass, ToBt(b.inertia));
    if (rb->getActivationState() == DISABLE_DEACTIVATION && b.wheels.empty()) rb->forceActivationState(ACTIVE_TAG);
    rb->activate(true);
  }
  rb->updateInertiaTensor();
  // The flag makes Bullet skip this body when it hands out world gravity, both on adding it and
  // when the world's gravity changes later.
  int fl = rb->getFlags();
  if (b.gravity) fl &= ~BT_DISABLE_WORLD_GRAVITY;
  else fl |= BT_DISABLE_WORLD_GRAVITY;
  rb->setFlags(fl);
  if (b.kinematic) world_->addRigidBody(rb, btBroadphaseProxy::KinematicFilter, btBroadphaseProxy::AllFilter);
  else world_->addRigidBody(rb);
  // addRigidBody copies the world's gravity; a body without gravity keeps none.
  if (!b.gravity) rb->setGravity(btVector3(0, 0, 0));
  b.inBullet = true;
  // Followers are kinematic objects whose pairs with static geometry must be checked too.
  for (ColliderState* f : b.followers)
    if (f->object) f->object->activate(true);
}

void PhysicsWorldImpl::UpdateMassProperties(BodyState& b) {
  b.massDirty = false;
  Transform& t = b.body->transform();
  // Centre of mass: the colliders' volume-weighted centroid unless the game set one.
  float total = 0;
  Vector3 centroid;
  for (ColliderState* c : b.children) {
    // Volumes 3 at x = 0 and 1 at x = 4 put the centroid at x = 1. Triggers are followers, not
    // children, and so do not count.
    total += c->volume;
    centroid += c->relPos * c->volume;
  }
  if (total > 1e-9f) centroid /= total;
  Vector3 comLocal = b.body->centerOfMassSet_ ? b.body->centerOfMass_ : Vector3();
  if (!b.body->centerOfMassSet_) {
    // relPos is in metres along the body's axes; the local value divides out the scale.
    const Vector3 s = t.lossyScale();
    // An axis scaled to zero yields 0 instead of a division by zero.
    comLocal = Vector3(s.x != 0 ? centroid.x / s.x : 0, s.y != 0 ? centroid.y / s.y : 0, s.z != 0 ? centroid.z / s.z : 0);
  }
  b.comLocal = comLocal;
  // The computed value is written back so that game code can read it. It also has to equal
  // comLocal, because Sync takes a difference between the two as an edit by the game.
  b.body->centerOfMass_ = comLocal;
  SetBodyCenterOfMass(b);
  // Inertia about the centroid: each child's own box inertia plus the parallel-axis term.
  Vector3 inertia;
  if (total > 1e-9f) {
    for (ColliderState* c : b.children) {
      // The body's mass is shared out by volume, and each share is treated as a solid box filling
      // the child's bounds along the body's axes. A single child of 12 kg with bounds of 1 by 2 by
      // 1 m gives 5 about x and z, and 2 about y.
      const float m = b.mass * c->volume / total;
      btVector3 mn, mx;
      c->shape->getAabb(btTransform(ToBt(c->relRot)), mn, mx);
      const Vector3 e = FromBt(mx - mn);
      const Vector3 d = c->relPos - centroid;
      inertia.x += m / 12.0f * (e.y * e.y + e.z * e.z) + m * (d.y * d.y + d.z * d.z);
      inertia.y += m / 12.0f * (e.x * e.x + e.z * e.z) + m * (d.x * d.x + d.z * d.z);
      inertia.z += m / 12.0f * (e.x * e.x + e.y * e.y) + m * (d.x * d.x + d.y * d.y);
    }
  } else {
    // This is the solid sphere formula: two fifths of the radius squared is 0.4 times 0.25, or 0.1
    // per kilogram.
    inertia = Vector3(0.1f, 0.1f, 0.1f) * b.mass;  // a 0.5 m ball
  }
  // Bullet reads a zero inertia component as an axis that cannot turn, so each one is kept above a
  // small share of the mass.
  const float floor = 1e-4f * b.mass;
  b.inertia = Vector3::Max(inertia, Vector3(floor, floor, floor));
  // Material of the compound and continuous collision settings.
  b.material = b.children.empty() ? nullptr : b.children.front()->collider->sharedMaterial.get();
  btRigidBody* rb = b.rb.get();
  // A kinematic body must keep the zero mass that ReAddBody gave it.
  if (!b.kinematic) {
    rb->setMassProps(b.mass, ToBt(b.inertia));
    rb->updateInertiaTensor();
  }
  b.compound->recalculateLocalAabb();
  if (b.ccd != CollisionDetectionMode::Discrete && !b.children.empty()) {
    btVector3 mn, mx;
    b.compound->getAabb(btTransform::getIdentity(), mn, mx);
    const btVector3 e = mx - mn;
    // The sweep is sized from the thinnest side of the compound's bounds. With a thinnest side of
    // 0.4 m, it starts once the body moves more than 0.2 m in a step and uses a sphere of radius
    // 0.16 m, which is narrower than that side.
    const float small = std::max(std::min(e.x(), std::min(e.y(), e.z())), 0.01f);
    rb->setCcdMotionThreshold(small * 0.5f);
    rb->setCcdSweptSphereRadius(small * 0.4f);
  } else {
    // A zero threshold turns continuous collision off for this body.
    rb->setCcdMotionThreshold(0);
  }
  if (b.inBullet) world_->updateSingleAabb(rb);
}

void PhysicsWorldImpl::SetBodyCenterOfMass(BodyState& b) {
  Transform& t = b.body->transform();
  const Vector3 newOffset = Vector3::Scale(t.lossyScale(), b.comLocal);
  const Vector3 delta = newOffset - b.comOffset;
  btRigidBody* rb = b.rb.get();
  if (!delta.isZero()) {
    // Keep the object where it is and its points' velocities unchanged.
    btTransform wt = rb->getWorldTransform();
    const btVector3 shift = wt.getBasis() * ToBt(delta);
    wt.setOrigin(wt.getOrigin() + shift);
    rb->setWorldTransform(wt);
    rb->setInterpolationWorldTransform(wt);
    // The linear velocity in Bullet is that of the centre of mass, so moving the centre on a
    // spinning body must change it. Spinning at 2 rad/s about y with a shift of 1 m along x adds
    // -2 m/s along z.
    rb->setLinearVelocity(rb->getLinearVelocity() + rb->getAngularVelocity().cross(shift));
  }
  b.comOffset = newOffset;
  // Children are stored relative to the centre of mass, so each gets a new offset even though it
  // has not moved on the body. The bounds are recalculated once after the loop.
  for (ColliderState* c : b.children) {
    btTransform ct(ToBt(c->relRot), ToBt(c->relPos - b.comOffset));
    b.compound->updateChildTransform(c->childIndex, ct, false);
  }
  b.compound->recalculateLocalAabb();
  for (ColliderState* f : b.followers) PlaceFollower(*f);
}

void PhysicsWorldImpl::SyncCollider(ColliderState& c) {
  Collider* col = c.collider;
  Transform& t = col->transform();
  // The shape is described afresh and compared with the snapshot from Attach, so a changed size,
  // scale, trigger flag or mesh is picked up without the game having to report it.
  ShapeDesc d;
  col->DescribeShape(d);
  const Vector3 scale = t.lossyScale();
  if (!(d == c.desc) || !(scale == c.scale) || col->isTrigger != c.trigger ||
      DesiredRole(d, col->isTrigger, c.body) != c.role ||
      (c.desc.kind == ShapeDesc::Kind::TriangleMesh && c.body && c.body->kinematic != (c.role == ColliderState::Role::Follower))) {
    // The body is remembered first, because Detach clears it.
    BodyState* body = c.body;
    Detach(c);
    Attach(c, body);
    return;
  }
  // The recorded version is the last one this world has accounted for, so an equal number means
  // that there is no move to process.
  if (t.version() == c.expectedVersion) return;
  c.expectedVersion = t.version();
  switch (c.role) {
    case ColliderState::Role::Static: {
      Vector3 pos = t.TransformPoint(c.desc.center);
      Quaternion rot = t.rotation();
      if (c.desc.kind == ShapeDesc::Kind::Heightfield) {
        // Rebuild places a height field relative to its corner.
        Detach(c);
        Attach(c, nullptr);
        return;
      }
      c.object->setWorldTransform(ToBt(pos, rot));
      world_->updateSingleAabb(c.object.get());
      break;
    }
    case ColliderState::Role::Child: {
      const Vector3 oldPos = c.relPos;
      const Quaternion oldRot = c.relRot;
      ComputeRelativePose(c);
      // A child's version also changes when its body moves as a whole. Its place on the body is
      // then the same, and the compound is left alone.
      if (!(oldPos == c.relPos) || !(oldRot == c.relRot)) {
        btTransform ct(ToBt(c.relRot), ToBt(c.relPos - c.body->comOffset));
        c.body->compound->updateChildTransform(c.childIndex, ct, true);
        if (!c.body->body->centerOfMassSet_) c.body->massDirty = true;
      }
      break;
    }
    // Only the offset is refreshed here; the closing loop of Sync puts the follower into the world
    // once its body's pose is final.
    case ColliderState::Role::Follower: ComputeRelativePose(c); break;
    case ColliderState::Role::None: break;
  }
}

void PhysicsWorldImpl::SyncBodyPose(BodyState& b, float dt) {
  Transform& t = b.body->transform();
  btRigidBody* rb = b.rb.get();
  // For a kinematic body the Transform leads and Bullet follows. Without a step (dt of 0) only the
  // pose is copied and the remembered previous pose is kept, so movement made between steps adds
  // up in the next velocity. A move of 0.1 m over a 0.02 s step gives 5 m/s.
  if (b.kinematic) {
    const Vector3 pos = t.position();
    const Quaternion rot = t.rotation();
    const btTransform wt = ToBt(pos + rot * b.comOffset, rot);
    rb->setWorldTransform(wt);
    if (dt > 0) {
      // Bullet derives the velocity that pushes other bodies from the previous pose to this
      // one when it steps (the previous pose sits in the interpolation transform).
      const btTransform prev = b.haveKinPose ? ToBt(b.kinPos + b.kinRot * b.comOffset, b.kinRot) : wt;
      rb->setInterpolationWorldTransform(prev);
      btVector3 v, w;
      btTransformUtil::calculateVelocity(prev, wt, dt, v, w);
      rb->setLinearVelocity(v);
      rb->setAngularVelocity(w);
      b.kinPos = pos;
      b.kinRot = rot;
      b.haveKinPose = true;
    } else {
      rb->setInterpolationWorldTransform(wt);
    }
    b.expectedVersion = t.version();
    b.havePose = false;
    return;
  }
  if (t.version() != b.expectedVersion) {
    // Moved by game code: the simulation follows (velocities kept).
    const btTransform wt = ToBt(t.position() + t.rotation() * b.comOffset, t.rotation());
    rb->setWorldTransform(wt);
    rb->setInterpolationWorldTransform(wt);
    rb->activate(true);
    world_->updateSingleAabb(rb);
    b.expectedVersion = t.version();
    b.havePose = false;
  }
}

void PhysicsWorldImpl::RecordVersions(BodyState& b) {
  // Called after this world has accounted for a pose, so that the next Sync does not mistake the
  // changed version numbers for moves made by the game.
  b.expectedVersion = b.body->transform().version();
  for (ColliderState* c : b.children) c->expectedVersion = c->collider->transform().version();
  for (ColliderState* c : b.followers) c->expectedVersion = c->collider->transform().version();
}

void PhysicsWorldImpl::Sync(float dt) {
  joinedSinceSync_ = false;
  const Vector3 g = Physics::gravity();
  if (!(g == gravity_)) {
    gravity_ = g;
    world_->setGravity(ToBt(g));
  }
  // Objects moved to another scene (kept across loads) leave this world for theirs.
  for (size_t i = 0; i < colliders_.size();) {
    Collider* c = colliders_[i]->collider;
    if (c->scene() != &scene_) {
      RemoveCollider(c);
      if (Scene* s = c->scene()) s->Extension<PhysicsWorld>().impl().AddCollider(c);
      // The index stays put, because RemoveCollider has erased the current entry and the next one
      // now sits in its place. A component without a scene is only removed.
      continue;
    }
    ++i;
  }
  for (size_t i = 0; i < wheels_.size();) {
    WheelCollider* w = wheels_[i];
    if (w->scene() != &scene_) {
      RemoveCollider(w);
      if (Scene* s = w->scene()) s->Extension<PhysicsWorld>().impl().AddCollider(w);
      continue;
    }
    ++i;
  }
  for (size_t i = 0; i < bodies_.size();) {
    Rigidbody* r = bodies_[i]->body;
    if (r->scene() != &scene_) {
      RemoveBody(r);
      if (Scene* s = r->scene()) s->Extension<PhysicsWorld>().impl().AddBody(r);
      continue;
    }
    ++i;
  }
  for (ColliderState* c : colliders_) {
    // A re-parented collider may now belong to another body.
    if (c->collider->transform().version() != c->expectedVersion && FindBody(c->collider) != c->body) bindingsDirty_ = true;
  }
  for (BodyState* b : bodies_) {
    // A re-parented body changes vehicle (and the order poses are written back in).
    if (b->body->transform().parent() != b->parent) bindingsDirty_ = true;
  }
  // The order below matters. Binding comes first because the mass check counts wheels; body fields
  // precede colliders because the kinematic flag decides their roles; colliders precede mass
  // because attaching or moving them marks it dirty; poses need the final centre of mass, and
  // followers need the final pose.
  if (bindingsDirty_) Rebind();
  for (BodyState* b : bodies_) SyncBodyFields(*b);
  for (ColliderState* c : colliders_) SyncCollider(*c);
  for (BodyState* b : bodies_) {
    if (b->massDirty) UpdateMassProperties(*b);
    else if (b->body->centerOfMass_ != b->comLocal) {
      // An edited centre of mass alone moves the Bullet origin and the child offsets, without
      // computing the inertia again.
      b->comLocal = b->body->centerOfMass_;
      SetBodyCenterOfMass(*b);
    }
  }
  for (BodyState* b : bodies_) SyncBodyPose(*b, dt);
  for (BodyState* b : bodies_) {
    for (ColliderState* f : b->followers) PlaceFollower(*f);
  }
}

void PhysicsWorldImpl::TeleportBody(BodyState& b, Vector3 pos, Quaternion rot) {
  Transform& t = b.body->transform();
  t.SetPositionAndRotation(pos, rot);
  // The rotation is read back so that Bullet gets exactly the value the Transform now holds.
  rot = t.rotation();
  const btTransform wt = ToBt(pos + rot * b.comOffset, rot);
  b.rb->setWorldTransform(wt);
  b.rb->setInterpolationWorldTransform(wt);
  if (b.inBullet) world_->updateSingleAabb(b.rb.get());
  b.rb->activate(true);
  b.havePose = false;
  // Storing the target as the previous kinematic pose keeps the jump from being turned into a huge
  // velocity at the next step.
  b.kinPos = pos;
  b.kinRot = rot;
  for (ColliderState* f : b.followers) {
    PlaceFollower(*f);
    // Bounds are refreshed at once, so a query made before the next step finds the followers at
    // the new place.
    world_->updateSingleAabb(f->object.get());
  }
  RecordVersions(b);
  // Bodies below this one moved with the transform; bring them along now.
  for (BodyState* other : bodies_) {
    if (other == &b || !other->body->transform().IsChildOf(t)) continue;
    Transform& ot = other->body->transform();
    const btTransform owt = ToBt(ot.position() + ot.rotation() * other->comOffset, ot.rotation());
    other->rb->setWorldTransform(owt);
    other->rb->setInterpolationWorldTransform(owt);
    if (other->inBullet) world_->updateSingleAabb(other->rb.get());
    other->havePose = false;
    for (ColliderState* f : other->followers) PlaceFollower(*f);
    RecordVersions(*other);
  }
}

}  // namespace dj
