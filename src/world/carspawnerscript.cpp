// carspawnerscript: the spawn cycle and the clear-spawn-point test.
#include "world/carspawnerscript.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/math/Random.h"
#include "platform/physics/Collider.h"
#include "world/CarAIController.h"

namespace dj {

// Two sequences started together share count_ and live_. One fills slots by cloning randomly
// picked templates at the spawner's pose; the other prunes live_ and, with respawn on, lowers
// count_ so that the first makes a replacement. The trigger callbacks hold the first back through
// canSpawn.
DJ_REGISTER(carspawnerscript) {
  using S = carspawnerscript;
  t.Field("cars", &S::cars);
  t.Field("numberOfCarsToSpawn", &S::numberOfCarsToSpawn);
  t.Field("canSpawn", &S::canSpawn);
  t.Field("startingCheckpoint", &S::startingCheckpoint);
  t.Field("timeIntervalBetweenCarsInSeconds", &S::timeIntervalBetweenCarsInSeconds);
  t.Field("distanceKeptMin", &S::distanceKeptMin);
  t.Field("distanceKeptMax", &S::distanceKeptMax);
  t.Field("recklessnessMin", &S::recklessnessMin);
  t.Field("recklessnessMax", &S::recklessnessMax);
  t.Field("respawn", &S::respawn);
  t.Field("removeBelowHeight", &S::removeBelowHeight);
}

void carspawnerscript::Start() {
  if (cars.empty()) {
    Log::Warning("World", gameObject()->name() + ": carspawnerscript.cars is empty; no traffic spawned here");
    return;
  }
  // Parallel to cars: SpawnOne indexes both with the same pick, so cars must not grow after this
  // point.
  warned_.assign(cars.size(), false);
  // The clamp matters because a negative count cast to size_t would ask for an enormous
  // reservation.
  live_.reserve(static_cast<size_t>(std::max(numberOfCarsToSpawn, 0)));
  StartSequence(SpawnCycle());
  StartSequence(Watch());
}

void carspawnerscript::OnTriggerStay(Collider& other) {
  if (SceneObject* o = other.gameObject(); o && o->GetComponent<CarAIController>()) canSpawn = false;
}

void carspawnerscript::OnTriggerExit(Collider& other) {
  // With two cars inside, one leaving sets this true, and the other's next stay callback sets it
  // false again.
  if (SceneObject* o = other.gameObject(); o && o->GetComponent<CarAIController>()) canSpawn = true;
}

bool carspawnerscript::SpawnOne() {
  // The upper bound is exclusive: three templates give picks 0 to 2.
  int pick = Random::Range(0, static_cast<int>(cars.size()));
  SceneObject* templ = cars[static_cast<size_t>(pick)].get();
  if (!templ || !templ->GetComponent<CarAIController>()) {
    // Bad entry: skipped (and counted), one line per entry.
    if (!warned_[static_cast<size_t>(pick)]) {
      warned_[static_cast<size_t>(pick)] = true;
      Log::Warning("World", gameObject()->name() + ": carspawnerscript.cars[" + std::to_string(pick) + "] " +
                                (templ ? "has no CarAIController" : "is missing") + "; skipped");
    }
    return false;
  }
  SceneObject* car = Instantiate(*templ, transform().position(), transform().rotation());
  if (!car) return false;
  if (CarAIController* ai = car->GetComponent<CarAIController>()) {
    ai->CheckPointSearch = true;
    ai->isCarControlledByAI = true;
    ai->distanceFromObjects = Random::Range(distanceKeptMin, distanceKeptMax);
    ai->recklessnessThreshold = Random::Range(recklessnessMin, recklessnessMax);
    ai->nextCheckpoint = startingCheckpoint;
  }
  last_ = car;
  live_.emplace_back(car);
  return true;
}

Sequence carspawnerscript::SpawnCycle() {
  count_ = 0;
  while (count_ < numberOfCarsToSpawn || respawn) {
    if (count_ >= numberOfCarsToSpawn) {
      co_await WaitForSeconds(1);  // full: look again for cars to replace
    } else if (canSpawn) {
      SpawnOne();
      // Counted whatever SpawnOne returned; otherwise a list of unusable templates would keep this
      // loop going forever.
      ++count_;
      co_await WaitForSeconds(timeIntervalBetweenCarsInSeconds);
    } else {
      co_await WaitForSeconds(1);
    }
  }
  co_await NextFrame();
}

// Once a second: cars that fell off the map are removed with a line; with `respawn`, the
// cars that are gone (for any reason) are made again by the cycle.
Sequence carspawnerscript::Watch() {
  for (;;) {
    co_await WaitForSeconds(1);
    for (size_t i = 0; i < live_.size();) {
      SceneObject* car = live_[i].get();
      if (car && car->transform().position().y < removeBelowHeight) {
        Log::Info("World", "Car " + car->name() + " removed: it left the map.");
        Destroy(car);
        // Clearing the local pointer lets the branch below drop the entry in this same pass.
        car = nullptr;
      }
      if (!car) {
        // Order is irrelevant here, so the last entry fills the gap and i stays put to examine it:
        // with A gone, [A, B, C] becomes [C, B] and C is checked next.
        live_[i] = live_.back();
        live_.pop_back();
        // Reopens a slot: at 5 of 5 the count drops to 4, and the spawn cycle makes one more car
        // on a later check.
        if (respawn && count_ > 0) --count_;
        continue;
      }
      ++i;
    }
  }
}

}  // namespace dj
