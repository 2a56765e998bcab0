// VehicleSpawner: the selected template, copied at the spawn point and registered.
#include "flow/VehicleSpawner.h"

#include "flow/MinimapLinks.h"
#include "flow/ProgressKeys.h"
#include "flow/VehicleLinks.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/data/prefs/Prefs.h"

namespace dj {

DJ_REGISTER(VehicleSpawner) {
  t.Field("vehiclePrefabs", &VehicleSpawner::vehiclePrefabs);
  t.Field("spawnPoint", &VehicleSpawner::spawnPoint);
  t.Method("SpawnAndAssignVehicle", &VehicleSpawner::SpawnAndAssignVehicle);
}

void VehicleSpawner::Start() { SpawnAndAssignVehicle(); }

// Each call makes a new vehicle and points spawned_ at it; an earlier one is not removed here, so
// Start's single call is what keeps it to one.
void VehicleSpawner::SpawnAndAssignVehicle() {
  int index = Prefs::GetInt(ProgressKeys::kSelectedVehicle, 0);
  if (vehiclePrefabs.empty()) {
    Log::Error("Flow", "❌ No vehicle prefabs assigned!");
    return;
  }
  // Needs the empty check above, since the fallback 0 must be a real entry. With 4 templates a
  // stored 3 is kept, while 4 or -1 becomes 0.
  if (index < 0 || index >= static_cast<int>(vehiclePrefabs.size())) index = 0;
  SceneObject* prefab = vehiclePrefabs[static_cast<size_t>(index)].get();
  if (!prefab) {
    // A list entry whose template is missing: nothing to copy.
    Log::Error("Flow", gameObject()->name() + ": VehicleSpawner.vehiclePrefabs[" + std::to_string(index) +
                           "] is missing; no vehicle spawned");
    return;
  }
  const Transform* at = spawnPoint ? &spawnPoint->transform() : nullptr;
  if (!at) {
    Log::Error("Flow", gameObject()->name() + ": VehicleSpawner.spawnPoint is not set; spawning at the spawner");
    at = &transform();
  }

  SceneObject* vehicle = Instantiate(*prefab, at->position(), at->rotation());
  if (!vehicle) return;
  spawned_ = vehicle;

  // A vehicle without the controller is still spawned and tagged; activePlayerVehicle then keeps
  // its earlier value.
  if (auto* controller = vehicle->GetComponent<ZVK_CarControllerV4>()) {
    if (ZVK_SceneManager* manager = ZVK_SceneManager::Instance()) manager->activePlayerVehicle = controller;
  }
  // Both minimap parts are looked up in the scene and are optional, so a level without a minimap
  // spawns the same way.
  if (auto* icons = FindObjectOfType<MinimapUIController>()) icons->SetPlayer(vehicle);
  if (auto* follow = FindObjectOfType<MinimapFollow>()) follow->target = vehicle;

  // Checks such as TriggerShowPanel's compare this tag, so the vehicle counts as the player only
  // from here on.
  vehicle->SetTag("Player");
}

}  // namespace dj
