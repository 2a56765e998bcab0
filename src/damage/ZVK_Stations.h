// Trigger zones for vehicles: a repair station that repairs the vehicle driving in, a
// fuel station that refills the tank of the vehicle standing in it, and a teleporter that
// moves an entering vehicle to a spawn point. The stations' labels face the main camera.
#pragma once

#include "vehicle/controller/ZVK_Core.h"

namespace dj {

class Camera;
class Collider;

class ZVK_RepairStation : public ZVK_Core {
  DJ_TYPE(ZVK_RepairStation, ZVK_Core)
 public:
  Ref<ZVK_CarControllerV4> targetVehicle;
  Ref<SceneObject> text;  ///< label above the station
  Ref<Camera> mCamera;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
};

class ZVK_FuelStation : public ZVK_Core {
  DJ_TYPE(ZVK_FuelStation, ZVK_Core)
 public:
  float refillSpeed = 1;  ///< litres per second
  Ref<SceneObject> text;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  ZVK_CarControllerV4* target() const { return targetVehicle_.get(); }

 private:
  Ref<ZVK_CarControllerV4> targetVehicle_;
  Ref<Camera> mCamera_;
};

class ZVK_Teleporter : public ZVK_Core {
  DJ_TYPE(ZVK_Teleporter, ZVK_Core)
 public:
  Ref<SceneObject> spawnPoint;  ///< destination position and rotation

  void OnTriggerEnter(Collider& other) override;
};

}  // namespace dj
