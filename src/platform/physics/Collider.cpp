// Collider: registration with the scene's physics world and the shared queries.
#include "platform/physics/Collider.h"

#include "platform/core/Reflect.h"
#include "platform/data/ReflectLayerMask.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/bullet/ShapeDesc.h"
#include "platform/physics/bullet/WorldImpl.h"

namespace dj {

DJ_REGISTER(Collider) {
  t.Field("isTrigger", &Collider::isTrigger);
  t.Field("sharedMaterial", &Collider::sharedMaterial);
  t.Field("excludeLayers", &Collider::excludeLayers);
}

Collider::~Collider() {
  // world_ is null for a collider that is in no world; this class only reads it, and
  // PhysicsWorldImpl has friend access to it.
  if (world_) world_->impl().RemoveCollider(this, false);
}

void Collider::OnEnable() {
  if (Scene* s = scene()) s->Extension<PhysicsWorld>().impl().AddCollider(this);
}

void Collider::OnDisable() {
  if (world_) world_->impl().RemoveCollider(this);
}

void Collider::OnDestroy() {
  if (world_) world_->impl().RemoveCollider(this);
}

Rigidbody* Collider::attachedRigidbody() const {
  // Null has two causes: no state, so not in a world, or a state without a body, so static.
  if (!state_) return nullptr;
  return state_->body ? state_->body->body : nullptr;
}

Bounds Collider::bounds() const { return ComputeBounds(); }

// Fallback for shapes without their own override. It goes through the virtual ComputeBounds, so
// the result lies in the box but may be outside the actual shape.
Vector3 Collider::ClosestPoint(Vector3 position) const { return bounds().ClosestPoint(position); }

void Collider::DescribeShape(ShapeDesc& out) const { out.kind = ShapeDesc::Kind::None; }

Bounds Collider::ComputeBounds() const {
  // transform() is reached only with an object present; a collider without one gets a zero box at
  // the origin.
  return Bounds(gameObject() ? const_cast<Collider*>(this)->transform().position() : Vector3());
}

}  // namespace dj
