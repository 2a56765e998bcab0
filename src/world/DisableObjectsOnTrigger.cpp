// DisableObjectsOnTrigger: deactivate on a tagged entry.
#include "world/DisableObjectsOnTrigger.h"

#include "platform/core/Reflect.h"
#include "platform/physics/Collider.h"

namespace dj {

// Deactivates the listed objects when a collider whose object carries triggeringTag enters;
// nothing here activates them again.
DJ_REGISTER(DisableObjectsOnTrigger) {
  t.Field("objectsToDisable", &DisableObjectsOnTrigger::objectsToDisable);
  t.Field("triggeringTag", &DisableObjectsOnTrigger::triggeringTag);
}

void DisableObjectsOnTrigger::OnTriggerEnter(Collider& other) {
  SceneObject* o = other.gameObject();
  // A collider without an object is ignored, as is one with a different tag.
  if (!o || !o->CompareTag(triggeringTag)) return;
  for (const Ref<SceneObject>& entry : objectsToDisable)
    if (SceneObject* target = entry.get()) target->SetActive(false);
}

}  // namespace dj
