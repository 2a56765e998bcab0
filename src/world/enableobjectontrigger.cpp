// enableobjectontrigger: activate on a tagged entry.
#include "world/enableobjectontrigger.h"

#include "platform/core/Reflect.h"
#include "platform/physics/Collider.h"

namespace dj {

// A matching entry only ever switches objects on: there is no exit handler here to undo it, and a
// further entry just repeats the same SetActive(true) calls on the list.
DJ_REGISTER(enableobjectontrigger) {
  t.Field("objectsToEnable", &enableobjectontrigger::objectsToEnable);
  t.Field("triggeringTag", &enableobjectontrigger::triggeringTag);
}

void enableobjectontrigger::OnTriggerEnter(Collider& other) {
  SceneObject* o = other.gameObject();
  if (!o || !o->CompareTag(triggeringTag)) return;
  for (const Ref<SceneObject>& entry : objectsToEnable)
    if (SceneObject* target = entry.get()) target->SetActive(true);
}

}  // namespace dj
