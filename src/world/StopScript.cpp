// StopScript and CheckerScript: holding and releasing traffic at junctions.
#include "world/StopScript.h"

#include "platform/core/Reflect.h"
#include "platform/physics/Collider.h"
#include "world/CarAIController.h"

namespace dj {

DJ_REGISTER(StopScript) {
  t.Field("stop", &StopScript::stop);
  t.State("priority", &StopScript::priority);
}

DJ_REGISTER(CheckerScript) { t.Field("stopScripts", &CheckerScript::stopScripts); }

namespace {
CarAIController* CarOf(Collider& c) {
  SceneObject* o = c.gameObject();
  return o ? o->GetComponent<CarAIController>() : nullptr;
}
}  // namespace

void StopScript::FixedUpdate() { priority = 0; }

void StopScript::OnTriggerStay(Collider& other) {
  CarAIController* car = CarOf(other);
  if (!car) return;
  ++priority;
  if (car->objectDetected) return;
  if (stop) {
    car->SetSpeed(0);
    car->CheckPointSearch = false;
  } else {
    car->SetSpeed(car->speedLimit);
    car->CheckPointSearch = true;
  }
}

void StopScript::OnTriggerExit(Collider& other) {
  CarAIController* car = CarOf(other);
  if (!car) return;
  car->SetSpeed(car->speedLimit);
  car->CheckPointSearch = true;
}

void CheckerScript::OnTriggerEnter(Collider& other) {
  if (!CarOf(other)) return;
  for (const Ref<StopScript>& s : stopScripts)
    if (StopScript* z = s.get()) z->stop = true;
}

void CheckerScript::OnTriggerExit(Collider& other) {
  if (!CarOf(other)) return;
  for (const Ref<StopScript>& s : stopScripts)
    if (StopScript* z = s.get()) z->stop = false;
}

}  // namespace dj
