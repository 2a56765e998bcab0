// Collider: the base of every physics shape on an object (box, sphere, capsule, mesh, terrain,
// wheel). A collider joins the physics world of its scene while enabled; it belongs to the
// nearest enabled Rigidbody on its object or a parent, or is static when there is none.
// Shape fields may be changed at any time; the world picks the change up before the next step.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Layers.h"
#include "platform/core/TypeInfo.h"
#include "platform/core/math/Bounds.h"
#include "platform/physics/PhysicMaterial.h"

namespace dj {

class Rigidbody;
class PhysicsWorld;
class PhysicsWorldImpl;
struct ShapeDesc;
struct ColliderState;

class Collider : public Component {
  DJ_TYPE(Collider, Component)
 public:
  ~Collider() override;

  /// A trigger reports overlaps (OnTriggerEnter/Stay/Exit) and never pushes anything.
  bool isTrigger = false;
  /// Surface friction and bounce; compared by identity by game code. Null = defaults.
  Ref<PhysicMaterial> sharedMaterial;
  /// Objects on these layers never touch this collider (contacts, triggers, wheel probes).
  LayerMask excludeLayers = LayerMask::None();

  /// The body this collider moves with, or null when static or not in a world.
  Rigidbody* attachedRigidbody() const;
  /// World-space axis-aligned box enclosing the collider (a zero box at the object when the
  /// shape is empty).
  Bounds bounds() const;
  /// The point on or inside the collider nearest to `position` (exact for boxes, spheres,
  /// capsules and wheels; meshes and terrains use their bounds).
  virtual Vector3 ClosestPoint(Vector3 position) const;
  Vector3 ClosestPointOnBounds(Vector3 position) const { return bounds().ClosestPoint(position); }
  /// True while registered with a physics world (enabled and its object active).
  bool inWorld() const { return state_ != nullptr; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  /// The shape in this object's local space (before the object's scale).
  virtual void DescribeShape(ShapeDesc& out) const;
  virtual Bounds ComputeBounds() const;
  virtual bool isWheel() const { return false; }

 private:
  friend class PhysicsWorldImpl;
  ColliderState* state_ = nullptr;
  PhysicsWorld* world_ = nullptr;
};

}  // namespace dj
