// StopScript and CheckerScript: holding and releasing traffic at junctions.
#include "world/StopScript.h"

#include <algorithm>

#include "platform/core/Reflect.h"
#include "platform/physics/BoxCollider.h"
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

namespace {
constexpr size_t kThroughCapacity = 8;  // cars across the line of one zone at once
}

void StopScript::Start() { through_.reserve(kThroughCapacity); }

void StopScript::Close() {
  std::erase_if(through_, [](const Ref<CarAIController>& r) { return !r; });
  stop = true;
  closing_ = true;
}

bool StopScript::LetThrough(const CarAIController* car) const {
  return car && std::any_of(through_.begin(), through_.end(), [&](const Ref<CarAIController>& r) { return r.get() == car; });
}

// A car in the zone drives to the stop line's checkpoint (the lane's last, at the zone's far
// end) until it reaches it; after that its target lies beyond the far end, in the junction.
bool StopScript::PastTheLine(const CarAIController& car) const {
  const BoxCollider* box = GetComponent<BoxCollider>();
  const SceneObject* target = car.nextCheckpoint.get();
  if (!box || !target) return false;
  const Vector3 p = transform().InverseTransformPoint(target->transform().position());
  return p.z > box->center.z + box->size.z / 2 + 1;
}

void StopScript::FixedUpdate() {
  priority = 0;
  marking_ = closing_;  // the stays of this step see who is inside as the light turned red
  closing_ = false;
}

void StopScript::OnTriggerStay(Collider& other) {
  CarAIController* car = CarOf(other);
  if (!car) return;
  ++priority;
  if (marking_ && through_.size() < through_.capacity() && !LetThrough(car) && PastTheLine(*car))
    through_.emplace_back(car);
  if (car->objectDetected) return;
  if (stop && !LetThrough(car)) {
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
  std::erase_if(through_, [&](const Ref<CarAIController>& r) { return !r || r.get() == car; });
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
