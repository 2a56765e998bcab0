// ZVK_TrailerAttachPoint: couples a trailer when a vehicle's attach point touches it.
#include "vehicle/trailer/ZVK_TrailerAttachPoint.h"

#include "platform/core/Reflect.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/SphereCollider.h"
#include "vehicle/controller/ZVK_CarControllerV4.h"

namespace dj {

// Turns the overlap of two attach points into one coupling message: the touching side must lead up
// to a car controller, and this side must have a configurable joint on itself or above it.
DJ_REGISTER(ZVK_TrailerAttachPoint) { t.Method("Reset", &ZVK_TrailerAttachPoint::Reset); }

void ZVK_TrailerAttachPoint::Reset() {
  if (GetComponent<Collider>()) return;
  auto* trigger = gameObject()->AddComponent<SphereCollider>();
  trigger->radius = 0.3f;
  trigger->isTrigger = true;
}

void ZVK_TrailerAttachPoint::OnTriggerEnter(Collider& other) {
  SceneObject* o = other.gameObject();
  // Ground, bodywork and other colliders without an attach point of their own end here, before a
  // vehicle is looked for.
  if (!o->GetComponent<ZVK_TrailerAttachPoint>()) return;
  ZVK_CarControllerV4* vehicle = o->GetComponentInParent<ZVK_CarControllerV4>();
  if (!vehicle) return;
  if (ConfigurableJoint* joint = GetComponentInParent<ConfigurableJoint>(true))
    joint->gameObject()->SendMessage("AttachTrailer", static_cast<EngineObject*>(vehicle));
}

}  // namespace dj
