// RaycastHit: convenience lookups.
#include "platform/physics/RaycastHit.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace dj {

Rigidbody* RaycastHit::rigidbody() const {
  Collider* c = collider.get();
  return c ? c->attachedRigidbody() : nullptr;
}

Transform* RaycastHit::transform() const {
  Collider* c = collider.get();
  if (!c) return nullptr;
  if (Rigidbody* b = c->attachedRigidbody()) return &b->transform();
  return &c->transform();
}

}  // namespace dj
