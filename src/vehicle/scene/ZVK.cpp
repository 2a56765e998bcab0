// ZVK: static operations of the vehicle package, forwarding to the managers and vehicles.
#include "vehicle/scene/ZVK.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/EnumNames.h"
#include "platform/core/Log.h"
#include "vehicle/controller/ZVK_CarControllerV4.h"
#include "vehicle/scene/ZVK_SceneManager.h"

namespace dj {

namespace {
// Gives callers one static entry point to the vehicle package. Calls about the player, behaviour,
// recording, camera and transport fetch the scene manager afresh through Manager() and skip the
// work when it is null. Control, engine and single-vehicle repair act directly on the vehicle
// given and ignore null. Spawning clones a template, checks the copy and then sets its starting
// state.
ZVK_SceneManager* Manager() { return ZVK_SceneManager::Instance(); }
}  // namespace

ZVK_CarControllerV4* ZVK::SpawnZVK(const SceneObject* vehicleTemplate, Vector3 position, Quaternion rotation,
                                   bool registerAsPlayerVehicle, bool isControllable, bool isEngineRunning) {
  if (!vehicleTemplate) {
    Log::Error("ZVK", "SpawnZVK: no vehicle template");
    return nullptr;
  }
  SceneObject* copy = Engine::Get().Instantiate(*vehicleTemplate, position, rotation);
  if (!copy) return nullptr;
  // Activated explicitly, so an inactive template still yields an active vehicle.
  copy->SetActive(true);
  auto* vehicle = copy->GetComponent<ZVK_CarControllerV4>();
  if (!vehicle) {
    Log::Error("ZVK", "SpawnZVK: '" + vehicleTemplate->name() + "' has no ZVK_CarControllerV4");
    Engine::Get().Destroy(copy);
    return nullptr;
  }
  vehicle->canControl = isControllable;
  // False skips only this call: a manager with registerLastSpawnedVehicleAsPlayerVehicle set still
  // registers the vehicle when its spawned event arrives. The one-argument RegisterPlayer leaves
  // canControl as set above.
  if (registerAsPlayerVehicle)
    if (ZVK_SceneManager* m = Manager()) m->RegisterPlayer(vehicle);
  // Writes the engine state directly, without the start sequence that SetEngine(true) goes
  // through.
  vehicle->fuelInput = isEngineRunning ? 1.0f : 0.0f;
  vehicle->engineRunning = isEngineRunning;
  return vehicle;
}

void ZVK::RegisterPlayerVehicle(ZVK_CarControllerV4* vehicle) {
  if (ZVK_SceneManager* m = Manager()) m->RegisterPlayer(vehicle);
}
void ZVK::RegisterPlayerVehicle(ZVK_CarControllerV4* vehicle, bool isControllable) {
  if (ZVK_SceneManager* m = Manager()) m->RegisterPlayer(vehicle, isControllable);
}
void ZVK::RegisterPlayerVehicle(ZVK_CarControllerV4* vehicle, bool isControllable, bool engineState) {
  if (ZVK_SceneManager* m = Manager()) m->RegisterPlayer(vehicle, isControllable, engineState);
}
void ZVK::DeRegisterPlayerVehicle() {
  if (ZVK_SceneManager* m = Manager()) m->DeRegisterPlayer();
}

void ZVK::SetControl(ZVK_CarControllerV4* vehicle, bool isControllable) {
  if (vehicle) vehicle->canControl = isControllable;
}

void ZVK::SetEngine(ZVK_CarControllerV4* vehicle, bool engineState) {
  if (!vehicle) return;
  if (engineState) {
    vehicle->StartEngine();
  } else {
    vehicle->fuelInput = 0;
    vehicle->engineRunning = false;
  }
}

void ZVK::SetMobileController(ZVK_Settings::MobileController type) {
  // Written straight to the shared settings with no event raised here, unlike SetBehavior, where
  // the manager raises OnBehaviorChanged.
  ZVK_Settings::Instance()->mobileController = type;
  Log::Info("ZVK", "Mobile Controller has been changed to " + EnumName(type));
}

void ZVK::SetBehavior(int index) {
  if (ZVK_SceneManager* m = Manager()) m->SetBehavior(index);
  Log::Info("ZVK", "Behavior has been changed to " + std::to_string(index));
}

void ZVK::StartStopRecord() {
  if (ZVK_SceneManager* m = Manager()) m->Record();
}
void ZVK::StartStopReplay() {
  if (ZVK_SceneManager* m = Manager()) m->Play();
}
void ZVK::StopRecordReplay() {
  if (ZVK_SceneManager* m = Manager()) m->Stop();
}
void ZVK::ChangeCamera() {
  if (ZVK_SceneManager* m = Manager()) m->ChangeCamera();
}
void ZVK::Transport(Vector3 position, Quaternion rotation) {
  if (ZVK_SceneManager* m = Manager()) m->Transport(position, rotation);
}
void ZVK::Transport(ZVK_CarControllerV4* vehicle, Vector3 position, Quaternion rotation) {
  if (ZVK_SceneManager* m = Manager()) m->Transport(vehicle, position, rotation);
}
void ZVK::CleanSkidmarks() {
  if (CleanSkidmarksHook) CleanSkidmarksHook(-1);
}
void ZVK::CleanSkidmarks(int index) {
  if (CleanSkidmarksHook) CleanSkidmarksHook(index);
}
void ZVK::Repair(ZVK_CarControllerV4* vehicle) {
  if (vehicle) vehicle->Repair();
}
void ZVK::Repair() {
  // With no active player vehicle the reference yields null, which the other overload ignores.
  if (ZVK_SceneManager* m = Manager()) Repair(m->activePlayerVehicle.get());
}

}  // namespace dj
