// CheckpointScript: hands arriving traffic cars their limit and next target.
#include "world/CheckpointScript.h"

#include <algorithm>

#include "platform/core/Reflect.h"
#include "platform/core/math/Random.h"
#include "platform/physics/Collider.h"
#include "world/CarAIController.h"
#include "world/TaxiScript.h"

namespace dj {

// Redirects a car when it enters the checkpoint it is currently heading for; cars bound elsewhere
// pass through unchanged. The speed limit is written first, then a taxi with a route follows that
// route, and other cars draw a random successor.
DJ_REGISTER(CheckpointScript) {
  t.Field("speedLimit", &CheckpointScript::speedLimit);
  t.Field("nextCheckpoints", &CheckpointScript::nextCheckpoints);
}

void CheckpointScript::Start() {
  std::erase_if(nextCheckpoints, [](const Ref<SceneObject>& r) { return !r; });
}

void CheckpointScript::OnTriggerEnter(Collider& other) {
  SceneObject* o = other.gameObject();
  CarAIController* car = o ? o->GetComponent<CarAIController>() : nullptr;
  if (!car || car->nextCheckpoint.get() != gameObject()) return;
  if (speedLimit != -1) car->speedLimit = speedLimit;
  if (car->taxiMode) {
    TaxiScript* taxi = o->GetComponent<TaxiScript>();
    if (!taxi) return;
    const auto& route = taxi->bestRoute;
    // A taxi without a route yet drives on like any traffic car (below) until it has one.
    if (!route.empty()) {
      // The last entry overrides the limit set above with 0 and leaves nextCheckpoint here, which
      // TaxiRide reads as arrival.
      if (route.back().get() == gameObject()) {
        car->speedLimit = 0;
        return;
      }
      auto here = std::find_if(route.begin(), route.end(), [&](const Ref<SceneObject>& r) { return r.get() == gameObject(); });
      // The step to here + 1 stays in range because the last entry has already returned. A
      // checkpoint that is not on the route sends the taxi to the route's first entry.
      car->nextCheckpoint = here == route.end() ? route.front() : *(here + 1);
      return;
    }
  }
  int n = static_cast<int>(nextCheckpoints.size());
  int pick = Random::Range(0, n);
  if (n == 0) return;
  car->nextCheckpoint = nextCheckpoints[static_cast<size_t>(pick)];
}

}  // namespace dj
