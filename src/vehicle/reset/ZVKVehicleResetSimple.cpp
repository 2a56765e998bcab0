// ZVKVehicleResetSimple: rights the player's vehicle on demand.
#include "vehicle/reset/ZVKVehicleResetSimple.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/physics/Rigidbody.h"
#include "vehicle/controller/ZVK_CarControllerV4.h"

namespace dj {

// Binds to the player's vehicle at start, then on request freezes it level on the spot and, after
// a short wait, hands it back to physics with its engine restarted.
DJ_REGISTER(ZVKVehicleResetSimple) {
  using C = ZVKVehicleResetSimple;
  t.Field("player", &C::player);
  t.Field("rb", &C::rb);
  t.Field("carController", &C::carController);
  t.Method("ResetVehicleNow", &C::ResetVehicleNow);
}

void ZVKVehicleResetSimple::Start() {
  SceneObject* found = Engine::Get().FindWithTag("Player");
  if (!found) return;
  player = found;
  rb = found->GetComponent<Rigidbody>();
  carController = found->GetComponent<ZVK_CarControllerV4>();
}

void ZVKVehicleResetSimple::ResetVehicleNow() {
  Rigidbody* body = rb.get();
  if (!player || !body || !carController) {
    Log::Warning("ZVK", std::string("Reset needs the player vehicle, its rigid body and its controller (player: ") +
                            (player ? "found" : "missing") + ", rb: " + (body ? "found" : "missing") +
                            ", carController: " + (carController ? "found" : "missing") + ")");
    return;
  }
  body->SetVelocity(Vector3::zero());
  body->SetAngularVelocity(Vector3::zero());
  // Holds the body still until ReEnable clears the flag; CheckUpsideDown also skips a kinematic
  // body.
  body->isKinematic = true;
  const Transform& t = player->transform();
  // Only the heading is kept: euler angles (20, 90, 170) become (0, 90, 0), at an unchanged
  // position.
  body->SetPose(t.position(), Quaternion::Euler(0, t.eulerAngles().y, 0));
  StartSequence(ReEnable());
}

Sequence ZVKVehicleResetSimple::ReEnable() {
  co_await WaitForSeconds(0.1f);
  // Both references are read again after the wait, since the vehicle may have been destroyed
  // meanwhile.
  if (Rigidbody* body = rb.get()) body->isKinematic = false;
  if (ZVK_CarControllerV4* c = carController.get()) {
    c->KillEngine();
    c->StartEngine();
  }
}

}  // namespace dj
