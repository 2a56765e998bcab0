// ZVK_CameraTarget: derived values of the followed vehicle.
#include "cameras/ZVK_CameraTarget.h"

#include "cameras/ZVK_HoodCamera.h"
#include "cameras/ZVK_WheelCamera.h"
#include "platform/core/Reflect.h"
#include "platform/physics/Rigidbody.h"
#include "vehicle/controller/ZVK_CarControllerV4.h"

namespace dj {

// Everything is answered from the playerVehicle handle at the time of the call, so the vehicle can
// be swapped without notice. Speed and Velocity read it fresh, while both mount getters run
// CheckCache first, which drops the cached mounts once the vehicle differs from cachedFor_.
DJ_REGISTER_RECORD(ZVK_CameraTarget) { t.Field("playerVehicle", &ZVK_CameraTarget::playerVehicle); }

float ZVK_CameraTarget::Speed() const {
  ZVK_CarControllerV4* v = playerVehicle.get();
  return v ? v->speed : 0.0f;
}

Vector3 ZVK_CameraTarget::Velocity() const {
  ZVK_CarControllerV4* v = playerVehicle.get();
  if (!v) return Vector3::zero();
  Rigidbody* body = v->Rigid();
  if (!body) return Vector3::zero();
  // In the local frame x is the sideways slip, which the TPS tilt reads.
  return v->transform().InverseTransformDirection(body->velocity());
}

void ZVK_CameraTarget::CheckCache() {
  if (cachedFor_.get() == playerVehicle.get()) return;
  cachedFor_ = playerVehicle.get();
  hoodCamera_ = nullptr;
  wheelCamera_ = nullptr;
}

ZVK_HoodCamera* ZVK_CameraTarget::HoodCamera() {
  CheckCache();
  ZVK_CarControllerV4* v = playerVehicle.get();
  if (!v) return nullptr;
  // A failed search is not remembered, so a vehicle without a mount is searched again on each call
  // and a mount added later is found.
  if (!hoodCamera_) hoodCamera_ = v->GetComponentInChildren<ZVK_HoodCamera>();
  return hoodCamera_.get();
}

ZVK_WheelCamera* ZVK_CameraTarget::WheelCamera() {
  CheckCache();
  ZVK_CarControllerV4* v = playerVehicle.get();
  if (!v) return nullptr;
  if (!wheelCamera_) wheelCamera_ = v->GetComponentInChildren<ZVK_WheelCamera>();
  return wheelCamera_.get();
}

}  // namespace dj
