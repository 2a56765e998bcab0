// ZVK_Prop: its layer, sleep at enable and removal after a hard hit.
#include "damage/ZVK_Prop.h"

#include "platform/core/Engine.h"
#include "platform/core/Layers.h"
#include "platform/core/Reflect.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "vehicle/controller/ZVK_Settings.h"

namespace dj {

// Puts the prop on its configured layer and lets its body sleep when enabled, then schedules its
// destruction once on the first hard enough collision.
DJ_REGISTER(ZVK_Prop) { t.Field("destroyAfterCollision", &ZVK_Prop::destroyAfterCollision); }

void ZVK_Prop::OnEnable() {
  const ZVK_Settings* settings = Settings();
  if (settings->setLayers && !settings->PropLayer.empty()) {
    const int layer = Layers::NameToLayer(settings->PropLayer);
    // A negative result means no such layer, and the object keeps its own.
    if (layer >= 0) gameObject()->SetLayer(layer);
  }
  if (Rigidbody* body = GetComponent<Rigidbody>()) body->Sleep();
}

void ZVK_Prop::OnCollisionEnter(const Collision& collision) {
  // An impulse of 99 is ignored, 100 counts. Once doomed_ is set, later hits do not schedule a
  // second removal.
  if (destroyAfterCollision <= 0 || doomed_ || collision.impulse.magnitude() < 100) return;
  doomed_ = true;
  Engine::Get().Destroy(gameObject(), destroyAfterCollision);
}

}  // namespace dj
