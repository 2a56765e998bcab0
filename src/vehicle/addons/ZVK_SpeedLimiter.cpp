// ZVK_SpeedLimiter: drag by speed inside the zone.
#include "vehicle/addons/ZVK_SpeedLimiter.h"

#include "platform/core/Reflect.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "vehicle/controller/ZVK_CarControllerV4.h"

namespace dj {

DJ_REGISTER(ZVK_SpeedLimiter) { t.Field("defaultDrag", &ZVK_SpeedLimiter::defaultDrag); }

void ZVK_SpeedLimiter::OnTriggerStay(Collider& other) {
  ZVK_CarControllerV4* v = other.gameObject()->GetComponentInParent<ZVK_CarControllerV4>();
  Rigidbody* body = v ? v->Rigid() : nullptr;
  if (!body) return;
  if (defaultDrag == -1) defaultDrag = body->drag;
  body->drag = v->speed * 0.02f;
}

void ZVK_SpeedLimiter::OnTriggerExit(Collider& other) {
  ZVK_CarControllerV4* v = other.gameObject()->GetComponentInParent<ZVK_CarControllerV4>();
  Rigidbody* body = v ? v->Rigid() : nullptr;
  // A vehicle that left without ever staying has nothing to give back.
  if (body && defaultDrag != -1) body->drag = defaultDrag;
}

}  // namespace dj
