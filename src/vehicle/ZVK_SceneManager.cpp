// ZVK_SceneManager: vehicle registry, timing settings, behaviour selection and terrain
// data of the vehicle package.
#include "vehicle/ZVK_SceneManager.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/physics/TerrainCollider.h"
#include "vehicle/ZVK_CarControllerV4.h"
#include "vehicle/ZVK_Settings.h"

namespace dj {

// Keeps the list of spawned vehicles and the active player vehicle, applies the timing settings at
// creation and gathers terrain data. Spawn and destroy events of the car controller, heard between
// OnEnable and OnDisable, maintain allVehicles, and a spawn can also set activePlayerVehicle.
// Registering a player raises no event itself: Update compares the active vehicle with that of the
// frame before and raises OnVehicleChanged. Terrain data comes from a sequence begun in Start and
// is complete once terrainsInitialized is true.
DJ_REGISTER(ZVK_SceneManager) {
  using M = ZVK_SceneManager;
  t.Field("activePlayerVehicle", &M::activePlayerVehicle);
  t.Field("registerLastSpawnedVehicleAsPlayerVehicle", &M::registerLastSpawnedVehicleAsPlayerVehicle);
  t.Field("disableUIWhenNoPlayerVehicle", &M::disableUIWhenNoPlayerVehicle);
  t.Field("loadCustomizationAtFirst", &M::loadCustomizationAtFirst);
  t.Field("useRecord", &M::useRecord);
  t.State("recordMode", &M::recordMode);
  t.State("orgTimeScale", &M::orgTimeScale);
  t.State("lastActivePlayerVehicle", &M::lastActivePlayerVehicle);
  t.State("allVehicles", &M::allVehicles);
  t.State("terrainsInitialized", &M::terrainsInitialized);
  t.Method("DeRegisterPlayer", &M::DeRegisterPlayer);
  t.Method("SetBehavior", &M::SetBehavior);
}

void ZVK_SceneManager::Awake() {
  // Failing the claim only logs: a second manager stays in the scene and still runs the lines
  // below.
  if (!Claim(this)) Log::Warning("ZVK", "A second ZVK_SceneManager '" + gameObject()->name() + "' is in the scene.");
  ZVK_Settings* settings = Settings();
  if (settings->overrideFixedTimeStep) Time::SetFixedDeltaTime(settings->fixedTimeStep);
  if (settings->overrideFPS) Time::SetTargetFrameRate(settings->maxFPS);
  orgTimeScale = Time::timeScale();
}

void ZVK_SceneManager::OnEnable() {
  // Passing this as the owner lets OnDisable drop both handlers with RemoveAll(this); they capture
  // a bare pointer, so they must not outlive the component.
  ZVK_CarControllerV4::OnZVKPlayerSpawned.Add([this](ZVK_CarControllerV4* v) { OnVehicleSpawned(v); }, this);
  ZVK_CarControllerV4::OnZVKPlayerDestroyed.Add([this](ZVK_CarControllerV4* v) { OnVehicleDestroyed(v); }, this);
}

void ZVK_SceneManager::OnDisable() {
  ZVK_CarControllerV4::OnZVKPlayerSpawned.RemoveAll(this);
  ZVK_CarControllerV4::OnZVKPlayerDestroyed.RemoveAll(this);
}

void ZVK_SceneManager::Start() { StartSequence(GetAllTerrains()); }

void ZVK_SceneManager::Update() {
  ZVK_CarControllerV4* active = activePlayerVehicle.get();
  // A change to null raises nothing but is still remembered below, so registering the same vehicle
  // again after a frame without one raises the event anew. Several changes within one frame give
  // at most one event.
  if (active && active != lastActivePlayerVehicle.get() && OnVehicleChanged.count() > 0) OnVehicleChanged.Raise();
  lastActivePlayerVehicle = active;
}

Sequence ZVK_SceneManager::GetAllTerrains() {
  co_await WaitForFixedUpdate{};
  allTerrains.clear();
  for (Terrain* t : Terrain::activeTerrains()) allTerrains.emplace_back(t);
  co_await WaitForFixedUpdate{};
  terrains.clear();
  for (const Ref<Terrain>& ref : allTerrains) {
    Terrain* terrain = ref.get();
    // The list was made a fixed step earlier, so a terrain may have been destroyed since.
    if (!terrain) continue;
    TerrainData* data = terrain->terrainData.get();
    if (!data) {
      Log::Error("ZVK", "Terrain data for " + terrain->gameObject()->name() +
                            " is missing. Check the terrain's data reference...");
      // Only this terrain is left out; the others are still recorded.
      continue;
    }
    Terrains record;
    record.terrain = terrain;
    record.mTerrainData = data;
    if (auto* collider = terrain->GetComponent<TerrainCollider>()) record.terrainCollider = collider->sharedMaterial.get();
    record.alphamapWidth = data->alphamapWidth;
    record.alphamapHeight = data->alphamapHeight;
    record.mSplatmapData = data->GetAlphamaps(0, 0, data->alphamapWidth, data->alphamapHeight);
    record.mNumTextures = data->alphamapLayers;
    terrains.push_back(std::move(record));
  }
  // Also set when no terrain was found or all were skipped, so it says that the scan has ended,
  // not that terrains has entries.
  terrainsInitialized = true;
}

void ZVK_SceneManager::OnVehicleSpawned(ZVK_CarControllerV4* vehicle) {
  if (!vehicle) return;
  // A vehicle announced twice is listed once, but may still become the player vehicle again below.
  if (std::find(allVehicles.begin(), allVehicles.end(), vehicle) == allVehicles.end()) allVehicles.emplace_back(vehicle);
  if (registerLastSpawnedVehicleAsPlayerVehicle) RegisterPlayer(vehicle);
}

void ZVK_SceneManager::OnVehicleDestroyed(ZVK_CarControllerV4* vehicle) {
  // Also sweeps out entries whose vehicle is already gone, not just the one reported.
  std::erase_if(allVehicles, [&](const Ref<ZVK_CarControllerV4>& r) { return r.get() == vehicle || !r; });
}

void ZVK_SceneManager::RegisterPlayer(ZVK_CarControllerV4* vehicle) { activePlayerVehicle = vehicle; }

// A null vehicle is allowed: it clears the active vehicle, and there is no control flag to set.
void ZVK_SceneManager::RegisterPlayer(ZVK_CarControllerV4* vehicle, bool isControllable) {
  RegisterPlayer(vehicle);
  if (vehicle) vehicle->canControl = isControllable;
}

void ZVK_SceneManager::RegisterPlayer(ZVK_CarControllerV4* vehicle, bool isControllable, bool engineState) {
  RegisterPlayer(vehicle, isControllable);
  if (vehicle) vehicle->SetEngine(engineState);
}

void ZVK_SceneManager::DeRegisterPlayer() {
  if (ZVK_CarControllerV4* active = activePlayerVehicle.get()) {
    // Control is taken away while the vehicle can still be reached; its engine state is left
    // alone.
    active->canControl = false;
    activePlayerVehicle = nullptr;
  }
}

void ZVK_SceneManager::SetBehavior(int index) {
  ZVK_Settings* settings = Settings();
  settings->overrideBehavior = true;
  settings->behaviorSelectedIndex = index;
  // Raised last, so that listeners reading the settings find the new index and the override
  // already in place.
  OnBehaviorChanged.Raise();
}

}  // namespace dj
