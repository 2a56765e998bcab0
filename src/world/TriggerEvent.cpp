// TriggerEvent: a tagged entry raises onEnter.
#include "world/TriggerEvent.h"

#include "platform/core/Reflect.h"
#include "platform/physics/Collider.h"
#include "platform/ui/UIEventReflect.h"

namespace dj {

// An entry passes two gates, a collider that has an object and a matching tag, before the event
// registered here as a scene field is invoked with this component as its source.
DJ_REGISTER(TriggerEvent) {
  t.Field("onEnter", &TriggerEvent::onEnter);
  t.Field("triggeringTag", &TriggerEvent::triggeringTag);
}

void TriggerEvent::OnTriggerEnter(Collider& other) {
  SceneObject* o = other.gameObject();
  if (!o || !o->CompareTag(triggeringTag)) return;
  onEnter.Invoke(this, "onEnter");
}

}  // namespace dj
