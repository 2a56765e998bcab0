// States: what the world keeps per registered collider, body and joint. Components hold a
// pointer to their state while they are in a world.
#pragma once

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/math/Quaternion.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/bullet/JointDesc.h"
#include "platform/physics/bullet/ShapeDesc.h"

namespace dj {

class Collider;
class Joint;
class WheelCollider;
class PhysicsWorldImpl;
struct BodyState;

/// Tags in btCollisionObject::getUserIndex().
enum ObjectTag : int { kTagNone = 0, kTagCollider = 1, kTagBody = 2, kTagProxy = 3 };

/// Vertex and index storage a Bullet mesh or height field points into.
struct ShapeData {
  std::vector<btScalar> floats;
  std::vector<int> indices;
  std::unique_ptr<btTriangleIndexVertexArray> triangles;
  float heightMid = 0;  // height field: data height at the shape's local origin
};

struct ColliderState {
  enum class Role {
    None,      ///< empty shape: not in Bullet
    Static,    ///< own static collision object
    Child,     ///< child shape of its body's compound
    Follower,  ///< own kinematic object moved with its body (triggers, non-convex shapes)
  };
  Collider* collider = nullptr;
  PhysicsWorldImpl* world = nullptr;
  uint32_t id = 0;
  ShapeDesc desc;           // as built
  Vector3 scale{1, 1, 1};   // lossy scale as built
  bool trigger = false;     // as built
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<ShapeData> data;
  BodyState* body = nullptr;
  Role role = Role::None;
  int childIndex = -1;
  std::unique_ptr<btCollisionObject> object;
  Vector3 relPos;           // pose relative to the body's object (world units, body axes)
  Quaternion relRot;
  uint32_t expectedVersion = ~0u;
  float volume = 0;         // m³, for mass distribution
  bool warnedConvex = false;
};

struct BodyState {
  Rigidbody* body = nullptr;
  PhysicsWorldImpl* world = nullptr;
  uint32_t id = 0;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> rb;
  std::vector<ColliderState*> children;   // compound children by index
  std::vector<ColliderState*> followers;
  std::vector<WheelCollider*> wheels;
  BodyState* root = this;                 // top-most body above (itself when none)
  int depth = 0;
  const Transform* parent = nullptr;      // the object's parent when last bound
  Vector3 comLocal;                       // object-local centre of mass
  Vector3 comOffset;                      // the same scaled to metres (body axes)
  Vector3 inertia{1, 1, 1};
  // Field values as applied to Bullet.
  float mass = -1;
  float validMass = 0;                    // kg, the last mass the field gave that was usable
  bool kinematic = false, gravity = true, detect = true, inBullet = false;
  CollisionDetectionMode ccd = CollisionDetectionMode::Discrete;
  bool massDirty = true;
  uint32_t expectedVersion = ~0u;
  // Poses of the last two steps (object origin) for interpolation.
  Vector3 prevPos, currPos;
  Quaternion prevRot, currRot;
  bool havePose = false;
  // Kinematic pose of the last step, for the velocity it implies.
  Vector3 kinPos;
  Quaternion kinRot;
  bool haveKinPose = false;
  Vector3 preStepVelocity;                // for collision reports
  btVector3 preStepCom{0, 0, 0};          // for continuous collision detection
  std::unique_ptr<btRigidBody> proxy;     // mirror for joints that must not pull this body
  std::unique_ptr<btEmptyShape> proxyShape;
  int proxyUsers = 0;
  // Friction and bounce of the compound (from its first child's material).
  const PhysicMaterial* material = nullptr;
};

struct JointState {
  Joint* joint = nullptr;
  PhysicsWorldImpl* world = nullptr;
  std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
  BodyState* a = nullptr;
  BodyState* b = nullptr;
  bool usesProxy = false;
  JointDesc desc;               // as applied
  // Build inputs, compared to find edits that need a rebuild.
  Rigidbody* builtConnected = nullptr;
  Vector3 builtAnchor, builtAxis, builtConnectedAnchor, builtSecondary;
  bool builtAuto = true, builtCollide = false, builtWorldSpace = false;
  float builtBreak = 0, builtMassScale = 1;
  bool errorLogged = false;
};

}  // namespace dj
