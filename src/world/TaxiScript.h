// TaxiScript: on a traffic car in taxi mode, finds the shortest chain of checkpoints from
// `startCheckpoint` to `endCheckpoint` with a fan of search sequences (one per branch) and
// keeps it in `bestRoute`, which the checkpoints then follow for this car.
#pragma once

#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace dj {

class CarAIController;

class TaxiScript : public Component {
  DJ_TYPE(TaxiScript, Component)
 public:
  Ref<SceneObject> startCheckpoint;          ///< first checkpoint of the route (a CheckpointScript)
  Ref<SceneObject> endCheckpoint;            ///< destination
  std::vector<Ref<SceneObject>> bestRoute;   ///< shortest route found so far, start and end included
  int coroutines = 0;                        ///< search sequences still running; 0: finished

  /// Starts a search. Keeps bestRoute unless a strictly shorter route turns up.
  void ComputeRoute();
  static bool objectExistsInList(const std::vector<Ref<SceneObject>>& list, const SceneObject* obj);
  CarAIController* controller() const { return controller_.get(); }

  void Start() override;
  void OnDisable() override;

 private:
  Sequence Run(std::vector<Ref<SceneObject>> route);
  /// False when another route of this search reached `checkpoint` with no more entries
  /// (this one cannot end up shorter); otherwise records this route's length there.
  bool FirstThere(const SceneObject* checkpoint, size_t length);
  Ref<CarAIController> controller_;
  std::unordered_map<const SceneObject*, size_t> reached_;
};

}  // namespace dj
