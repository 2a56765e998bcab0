// Repair and fuel stations and the teleporter.
#include "damage/ZVK_Stations.h"

#include "cameras/ZVK_MainCameraProvider.h"
#include "platform/core/Reflect.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "vehicle/controller/ZVK_CarControllerV4.h"
#include "vehicle/scene/ZVK.h"

namespace dj {

// Trigger zones that act on the vehicle owning the collider that touches them. The repair station
// raises a flag on the vehicle's damage record, the fuel station remembers the vehicle and fills
// its tank in Update, and the teleporter moves it at once. Both stations also turn a text label to
// the main camera, which they follow through a change event.
DJ_REGISTER(ZVK_RepairStation) {
  t.State("targetVehicle", &ZVK_RepairStation::targetVehicle);
  t.Field("text", &ZVK_RepairStation::text);
}
DJ_REGISTER(ZVK_FuelStation) {
  t.Field("refillSpeed", &ZVK_FuelStation::refillSpeed);
  t.Field("text", &ZVK_FuelStation::text);
}
DJ_REGISTER(ZVK_Teleporter) { t.Field("spawnPoint", &ZVK_Teleporter::spawnPoint); }

namespace {

// Searches upwards because a vehicle's colliders may sit on child objects.
ZVK_CarControllerV4* VehicleOf(const Collider& c) { return c.gameObject()->GetComponentInParent<ZVK_CarControllerV4>(); }

// Copying the camera's rotation keeps the label parallel to the view, rather than aimed at the
// camera's position.
void FaceCamera(SceneObject* label, Camera* camera) {
  if (label && camera) label->transform().SetRotation(camera->transform().rotation());
}

}  // namespace

void ZVK_RepairStation::Awake() {
  mCamera = ZVK_MainCameraProvider::MainCamera();
  // The callback holds this, so OnDestroy has to remove it; otherwise a later camera change would
  // write to a destroyed station.
  ZVK_MainCameraProvider::OnMainCameraChanged.Add([this](Camera* c) { mCamera = c; }, this);
}

void ZVK_RepairStation::OnDestroy() { ZVK_MainCameraProvider::OnMainCameraChanged.RemoveAll(this); }

void ZVK_RepairStation::Update() { FaceCamera(text.get(), mCamera.get()); }

void ZVK_RepairStation::OnTriggerEnter(Collider& other) {
  if (other.isTrigger) return;
  if (!targetVehicle) targetVehicle = VehicleOf(other);
  if (ZVK_CarControllerV4* v = targetVehicle.get()) v->damage.repairNow = true;
}

void ZVK_RepairStation::OnTriggerExit(Collider& other) {
  // Any vehicle leaving clears the target, not only the target itself.
  if (targetVehicle && VehicleOf(other)) targetVehicle = nullptr;
}

void ZVK_FuelStation::Awake() {
  mCamera_ = ZVK_MainCameraProvider::MainCamera();
  ZVK_MainCameraProvider::OnMainCameraChanged.Add([this](Camera* c) { mCamera_ = c; }, this);
}

void ZVK_FuelStation::OnDestroy() { ZVK_MainCameraProvider::OnMainCameraChanged.RemoveAll(this); }

void ZVK_FuelStation::Update() {
  FaceCamera(text.get(), mCamera_.get());
  // Scaled by frame time, so refillSpeed is an amount per second: at 2, a frame of 0.5 s adds 1.
  if (ZVK_CarControllerV4* v = targetVehicle_.get()) v->fuelTank += refillSpeed * Time::deltaTime();
}

void ZVK_FuelStation::OnTriggerStay(Collider& other) { targetVehicle_ = VehicleOf(other); }

void ZVK_FuelStation::OnTriggerExit(Collider& other) {
  if (VehicleOf(other)) targetVehicle_ = nullptr;
}

void ZVK_Teleporter::OnTriggerEnter(Collider& other) {
  // Trigger colliders are skipped, so a vehicle's own trigger volumes do not set off the move.
  if (other.isTrigger || !spawnPoint) return;
  if (ZVK_CarControllerV4* v = VehicleOf(other))
    ZVK::Transport(v, spawnPoint->transform().position(), spawnPoint->transform().rotation());
}

}  // namespace dj
