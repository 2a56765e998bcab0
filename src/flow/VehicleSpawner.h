// VehicleSpawner: puts the vehicle the player chose in the shop ("SelectedVehicle") at the
// level's spawn point before the first frame, tags it "Player", makes it the vehicle
// package's active player vehicle and hands its transform to the minimap.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace dj {

class VehicleSpawner : public Component {
  DJ_TYPE(VehicleSpawner, Component)
 public:
  /// Vehicle templates in the shop's vehicle order: the position is the stored index.
  std::vector<Ref<SceneObject>> vehiclePrefabs;
  /// Where the vehicle appears (position and rotation). Required; without it the
  /// spawner's own object is used, after one error line.
  Ref<SceneObject> spawnPoint;

  /// Spawns once, before the spawner's first frame. An index outside the list spawns
  /// template 0; an empty list logs "❌ No vehicle prefabs assigned!" and spawns nothing.
  void SpawnAndAssignVehicle();
  /// The vehicle spawned by this component, or null.
  SceneObject* spawnedVehicle() const { return spawned_.get(); }

 public:  // lifecycle
  void Start() override;

 private:
  Ref<SceneObject> spawned_;
};

}  // namespace dj
