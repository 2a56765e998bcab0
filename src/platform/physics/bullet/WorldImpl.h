// PhysicsWorldImpl: the Bullet side of a scene's physics world. Split over WorldImpl.cpp
// (registration, binding and sync), WorldStep.cpp (the step and pose write-back),
// WorldEvents.cpp (triggers and contacts), WorldQueries.cpp, WorldWheels.cpp and
// WorldJoints.cpp.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/bullet/States.h"
#include "platform/physics/wheel/VehicleSolver.h"

namespace dj {

class Collider;
class Rigidbody;
class Joint;
class WheelCollider;

class PhysicsWorldImpl {
 public:
  PhysicsWorldImpl(PhysicsWorld& owner, Scene& scene);
  ~PhysicsWorldImpl();

  // ---- registration (components call these from OnEnable / OnDisable) ----
  void AddCollider(Collider* c);
  /// `notify` = false from destructors: no exit callbacks (other objects may be half gone).
  void RemoveCollider(Collider* c, bool notify = true);
  void AddBody(Rigidbody* b);
  /// `teardown` = true from destructors: colliders are only detached and re-bound later.
  void RemoveBody(Rigidbody* b, bool teardown = false);
  void AddJoint(Joint* j);
  void RemoveJoint(Joint* j);

  // ---- the step ----
  void Step(float dt);
  void Deliver();
  void Sync(float dt);
  void Interpolate(float alpha);
  /// Moves a body (and its object and followers) to a pose now.
  void TeleportBody(BodyState& b, Vector3 pos, Quaternion rot);
  /// Centre-of-mass change of a body in the world.
  void SetBodyCenterOfMass(BodyState& b);
  int64_t steps() const { return steps_; }
  /// Colliders or bodies joined since the last sync: bring them up to date before a query,
  /// so an object made this frame is seen with the fields set after AddComponent.
  void SyncIfNew() const {
    if (joinedSinceSync_) const_cast<PhysicsWorldImpl*>(this)->Sync(0);
  }

  // ---- queries ----
  bool Raycast(Vector3 origin, Vector3 dir, float maxDistance, LayerMask mask, bool hitTriggers, RaycastHit* hit) const;
  void RaycastAll(Vector3 origin, Vector3 dir, float maxDistance, LayerMask mask, bool hitTriggers,
                  std::vector<RaycastHit>& out) const;
  bool SphereCast(Vector3 origin, float radius, Vector3 dir, float maxDistance, LayerMask mask, bool hitTriggers,
                  RaycastHit* hit) const;
  void OverlapSphere(Vector3 pos, float radius, LayerMask mask, bool hitTriggers, std::vector<Collider*>& out) const;

  // ---- helpers shared by the parts ----
  /// The collider of a Bullet object (a body's compound child by index).
  ColliderState* ResolveCollider(const btCollisionObject* o, int childIndex) const;
  /// The body a collision object moves with (null for static colliders).
  static BodyState* BodyOf(const btCollisionObject* o);
  /// May these two collider states touch at all (layers, exclusions, bodies, joints)?
  bool PairAllowed(const btCollisionObject* a, const btCollisionObject* b) const;
  btDiscreteDynamicsWorld& bullet() { return *world_; }
  Scene& scene() { return scene_; }

  PhysicsWorld& owner;

 private:
  // Binding and shapes (WorldImpl.cpp).
  void Rebind();
  BodyState* FindBody(const Component* c) const;
  void Attach(ColliderState& c, BodyState* body);
  void Detach(ColliderState& c);
  bool BuildShape(ColliderState& c);
  void SyncCollider(ColliderState& c);
  void SyncBodyFields(BodyState& b);
  void SyncBodyPose(BodyState& b, float dt);
  void UpdateMassProperties(BodyState& b);
  void ReAddBody(BodyState& b);
  void PlaceFollower(ColliderState& c);
  void ComputeRelativePose(ColliderState& c);
  void RecordVersions(BodyState& b);
  /// Ends every trigger and contact pair of a leaving collider (exit callbacks now).
  void EndPairsOf(ColliderState* c);

  // Step parts (WorldStep.cpp, WorldWheels.cpp, WorldJoints.cpp, WorldEvents.cpp).
  void WriteBack();
  /// Continuous detection for bodies that ask for it: a body that moved further than its
  /// threshold this step is put back where a swept sphere first touched something.
  void SweepFastBody(BodyState& b);
  void StepWheels(float dt);
  void StepWheelsOfBody(BodyState& b, float dt);
  void SyncJoints();
  void SyncJoint(JointState& j);
  void BuildJoint(JointState& j);
  void DestroyConstraint(JointState& j);
  void ApplyJointLimits(JointState& j);
  void CheckBrokenJoints();
  void UpdateProxies();
  void ReleaseProxy(BodyState* b);
  void GatherEvents();

 public:
  // Event bookkeeping (WorldEvents.cpp).
  struct PairKey {
    uint32_t a = 0, b = 0;  // collider ids, a < b
    bool operator==(const PairKey&) const = default;
    bool operator<(const PairKey& o) const { return a != o.a ? a < o.a : b < o.b; }
  };
  struct TriggerPair {
    PairKey key;
    Ref<Collider> ca, cb;
    bool alive = true;       // false once ended by a leaving collider
    bool announced = false;  // its enter callback ran
  };
  struct ContactPair {
    PairKey key;
    Ref<Collider> ca, cb;
    bool alive = true;
    bool announced = false;
    ColliderState* sa = nullptr;  // valid while gathering only
    ColliderState* sb = nullptr;
    Vector3 relVelA;           // velocity of b minus velocity of a
    Vector3 impulseOnA;
    int count = 0;
    ContactPoint points[Collision::kMaxContacts];
  };
  enum class EventKind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionStay, CollisionExit };
  struct Event {
    EventKind kind;
    int pair;  // index into the matching list (contacts for collisions, triggers otherwise)
  };

 private:
  void SendTrigger(EventKind kind, Collider* self, Collider* other);
  void SendCollision(EventKind kind, const ContactPair& p, bool sideA);
  static void Receivers(Collider* c, SceneObject*& first, SceneObject*& second);

  Scene& scene_;
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::unique_ptr<btOverlapFilterCallback> filter_;

  std::vector<ColliderState*> colliders_;
  std::vector<WheelCollider*> wheels_;
  std::vector<BodyState*> bodies_;
  std::vector<JointState*> joints_;
  bool bindingsDirty_ = true;
  bool joinedSinceSync_ = false;
  uint32_t nextId_ = 1;
  int64_t steps_ = 0;
  Vector3 gravity_{0, -9.81f, 0};
  float lastDt_ = 0.02f;

  // Pairs of the previous step and the step being gathered, sorted by key.
  std::vector<TriggerPair> triggerPairs_, newTriggerPairs_;
  std::vector<ContactPair> contactPairs_, newContactPairs_;
  std::vector<Event> events_;
  std::vector<TriggerPair> exitedTriggers_;  // exits of this step (pairs no longer present)
  std::vector<ContactPair> exitedContacts_;
  bool delivering_ = false;
  std::vector<uint64_t> ignoredBodyPairs_;  // body id pairs a joint keeps apart, sorted

  // Scratch for the wheels (no allocation per step once grown).
  std::vector<wheel::WheelContact> wheelScratch_;
};

}  // namespace dj
