// ZVK: the vehicle package's static operations (spawn, register, control, engine,
// transport, record and replay, camera, behaviour, mobile layout, skid marks, repair).
// It has no state of its own; each call forwards to the scene manager, the settings,
// the skid-mark manager or the vehicle.
#pragma once

#include "platform/core/math/Quaternion.h"
#include "platform/core/math/Vector.h"
#include "vehicle/controller/ZVK_Settings.h"

namespace dj {

class SceneObject;
class ZVK_CarControllerV4;

class ZVK {
 public:
  ZVK() = delete;

  /// Instantiates `vehicleTemplate` at the pose, active; canControl = controllable, the
  /// player's vehicle when registerAsPlayer, engine running or off. Null when the template
  /// is null or has no controller (the copy is then destroyed, with one logged error).
  static ZVK_CarControllerV4* SpawnZVK(const SceneObject* vehicleTemplate, Vector3 position, Quaternion rotation,
                                       bool registerAsPlayerVehicle, bool isControllable, bool isEngineRunning);
  static void RegisterPlayerVehicle(ZVK_CarControllerV4* vehicle);
  static void RegisterPlayerVehicle(ZVK_CarControllerV4* vehicle, bool isControllable);
  static void RegisterPlayerVehicle(ZVK_CarControllerV4* vehicle, bool isControllable, bool engineState);
  static void DeRegisterPlayerVehicle();
  static void SetControl(ZVK_CarControllerV4* vehicle, bool isControllable);
  /// True: the engine start sequence (about a second); false: fuel cut, engine off.
  static void SetEngine(ZVK_CarControllerV4* vehicle, bool engineState);
  static void SetMobileController(ZVK_Settings::MobileController type);
  static void SetBehavior(int index);
  static void StartStopRecord();
  static void StartStopReplay();
  static void StopRecordReplay();
  static void ChangeCamera();
  static void Transport(Vector3 position, Quaternion rotation);
  static void Transport(ZVK_CarControllerV4* vehicle, Vector3 position, Quaternion rotation);
  static void CleanSkidmarks();
  static void CleanSkidmarks(int index);
  static void Repair(ZVK_CarControllerV4* vehicle);
  /// Repairs the active player vehicle, if there is one.
  static void Repair();

  /// The skid-mark manager's clean-up (index −1: every layer); set by that manager, null
  /// while it is not built in.
  static inline void (*CleanSkidmarksHook)(int index) = nullptr;
};

}  // namespace dj
