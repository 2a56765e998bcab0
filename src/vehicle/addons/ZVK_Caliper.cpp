// ZVK_Caliper: pivot creation and the per-frame pose of a brake caliper.
#include "vehicle/addons/ZVK_Caliper.h"

#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/Scene.h"
#include "platform/physics/WheelCollider.h"
#include "vehicle/controller/ZVK_WheelCollider.h"

namespace dj {

// Carries a brake caliper on a pivot object that is posed anew in each LateUpdate. Awake creates
// the pivot under the wheel collider's object and hangs the caliper on it; LateUpdate sets the
// pivot from the wheel position and the steering, caster and camber angles. The wheel's spin is
// not among these inputs, so the caliper does not turn with it.
DJ_REGISTER(ZVK_Caliper) {
  t.Field("wheelCollider", &ZVK_Caliper::wheelCollider);
  t.State("newPivot", &ZVK_Caliper::newPivot);
  t.State("defLocalRotation", &ZVK_Caliper::defLocalRotation);
}

void ZVK_Caliper::Awake() {
  ZVK_WheelCollider* wheel = wheelCollider.get();
  if (!wheel) {
    Log::Error("Vehicle", "WheelCollider is not assigned for this caliper: " + gameObject()->name());
    SetEnabled(false);
    return;
  }
  SceneObject* pivot = scene()->CreateObject("Pivot_" + gameObject()->name(), &wheel->transform());
  pivot->transform().SetLocalPosition(Vector3());
  pivot->transform().SetLocalRotation(Quaternion::identity());
  transform().SetParent(&pivot->transform(), true);
  newPivot = pivot;
  defLocalRotation = pivot->transform().localRotation();
}

void ZVK_Caliper::LateUpdate() {
  ZVK_WheelCollider* wheel = wheelCollider.get();
  SceneObject* pivot = newPivot.get();
  WheelCollider* physics = wheel ? wheel->GetWheelCollider() : nullptr;
  if (!wheel || !pivot || !wheel->wheelModel || !physics) return;
  // Caster and camber change sign on the negative x side: a camber of 3 at x = -0.8 is applied as
  // -3. Steering is not mirrored.
  const float side = wheel->transform().localPosition().x < 0 ? -1.0f : 1.0f;
  Transform& p = pivot->transform();
  p.SetPosition(wheel->wheelPosition);
  // Must follow SetPosition, which would overwrite it. The lift is along the parent's up axis: a
  // suspensionDistance of 0.2 raises the pivot by 0.1.
  p.SetLocalPosition(p.localPosition() + Vector3(0, 1, 0) * (physics->suspensionDistance * 0.5f));
  p.SetLocalRotation(defLocalRotation *
                     Quaternion::Euler(side * wheel->caster, physics->steerAngle, side * wheel->camber));
}

}  // namespace dj
