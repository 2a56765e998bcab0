// TaxiScript: the route search. A sequence walks along single-successor checkpoints and at
// a fork starts one sequence per successor with its own copy of the route.
#include "world/TaxiScript.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "world/CarAIController.h"
#include "world/CheckpointScript.h"

namespace dj {

DJ_REGISTER(TaxiScript) {
  t.Field("startCheckpoint", &TaxiScript::startCheckpoint);
  t.Field("endCheckpoint", &TaxiScript::endCheckpoint);
  t.State("bestRoute", &TaxiScript::bestRoute);
  t.State("coroutines", &TaxiScript::coroutines);
  t.Method("ComputeRoute", &TaxiScript::ComputeRoute);
}

namespace {
const std::vector<Ref<SceneObject>>* Successors(const SceneObject* checkpoint) {
  static const std::vector<Ref<SceneObject>> kNone;
  const CheckpointScript* c = checkpoint ? checkpoint->GetComponent<CheckpointScript>() : nullptr;
  return c ? &c->nextCheckpoints : &kNone;
}
}  // namespace

bool TaxiScript::objectExistsInList(const std::vector<Ref<SceneObject>>& list, const SceneObject* obj) {
  return std::any_of(list.begin(), list.end(), [&](const Ref<SceneObject>& r) { return r.get() == obj; });
}

void TaxiScript::Start() {
  controller_ = GetComponent<CarAIController>();
  CarAIController* c = controller_.get();
  if (!c) {
    Log::Error("World", "The game object " + gameObject()->name() + " does not contain the CarAIController script.");
    return;
  }
  if (!c->taxiMode)
    Log::Warning("World", "Make sure to turn on the taxi mode form CarAIController in order for the car to follow the path.");
  if (!c->isCarControlledByAI)
    Log::Warning("World", "Make sure to turn on the isCarControlledByAI form CarAIController in order for the car to follow the path.");
  if (!c->CheckPointSearch)
    Log::Warning("World", "Make sure to turn on the CheckPointSearch form CarAIController in order for the car to follow the path.");
}

void TaxiScript::OnDisable() { coroutines = 0; }  // the searches end with the component

void TaxiScript::ComputeRoute() {
  if (!startCheckpoint || !endCheckpoint) {
    Log::Warning("World", gameObject()->name() + ": TaxiScript needs a start and an end checkpoint; no route");
    return;
  }
  if (!isActiveAndEnabled()) return;
  if (coroutines == 0) reached_.clear();
  std::vector<Ref<SceneObject>> route{startCheckpoint};
  FirstThere(startCheckpoint.get(), 1);
  ++coroutines;
  StartSequence(Run(std::move(route)));
}

// Every branch of every fork is a sequence, so on a street grid (loops everywhere) the
// plain walk would try every loop-free route: millions. Two cuts keep the result (the
// fewest checkpoints): a route already as long as the best one stops, and so does one that
// reaches a checkpoint no sooner than another route of the same search did (the shortest
// route's first part is itself a shortest way there, so it is never the one cut).
bool TaxiScript::FirstThere(const SceneObject* checkpoint, size_t length) {
  auto [it, added] = reached_.try_emplace(checkpoint, length);
  if (added) return true;
  if (it->second <= length) return false;
  it->second = length;
  return true;
}

Sequence TaxiScript::Run(std::vector<Ref<SceneObject>> route) {
  // A fork's successor may be the destination itself: the route is complete as it stands
  // (walking on from it would pass the destination, or count it twice).
  if (route.size() > 1 && route.back().get() == endCheckpoint.get()) {
    if (bestRoute.empty() || route.size() < bestRoute.size()) bestRoute = route;
    --coroutines;
    co_return;
  }
  bool run = Successors(route.back().get())->size() < 2;
  int iterations = 0;
  while (run) {
    if (++iterations % 100 == 0) co_await NextFrame();
    SceneObject* last = route.back().get();
    const auto& next = *Successors(last);
    SceneObject* item = next.empty() ? last : next.front().get();
    if (item && item == endCheckpoint.get()) {
      route.emplace_back(item);
      if (bestRoute.empty() || route.size() < bestRoute.size()) bestRoute = route;
      --coroutines;
      co_return;
    }
    size_t n = Successors(item)->size();
    // A dead end, or a single-lane loop that came back on itself without the destination.
    if (!item || n == 0 || objectExistsInList(route, item)) {
      --coroutines;
      co_return;
    }
    if (n >= 2) break;
    if ((!bestRoute.empty() && route.size() + 1 >= bestRoute.size()) || !FirstThere(item, route.size() + 1)) {
      --coroutines;
      co_return;
    }
    route.emplace_back(item);
  }
  // Copy the fork's list: a started branch runs at once and may outlive nothing here, but
  // the checkpoint could change its list while a branch waits.
  std::vector<Ref<SceneObject>> candidates = *Successors(route.back().get());
  for (const Ref<SceneObject>& candidate : candidates) {
    if (!candidate || objectExistsInList(route, candidate.get())) continue;
    if (candidate.get() != endCheckpoint.get() &&
        ((!bestRoute.empty() && route.size() + 1 >= bestRoute.size()) || !FirstThere(candidate.get(), route.size() + 1)))
      continue;
    std::vector<Ref<SceneObject>> copy = route;
    copy.push_back(candidate);
    ++coroutines;
    StartSequence(Run(std::move(copy)));
  }
  --coroutines;
}

}  // namespace dj
