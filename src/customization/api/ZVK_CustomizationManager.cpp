// ZVK_CustomizationManager: target tracking and the wrappers.
#include "customization/api/ZVK_CustomizationManager.h"

#include "customization/appearance/ZVK_Customizer_PaintManager.h"
#include "customization/appearance/ZVK_Customizer_SpoilerManager.h"
#include "customization/appearance/ZVK_Customizer_WheelManager.h"
#include "customization/upgrades/ZVK_Customizer_UpgradeManager.h"
#include "platform/core/Reflect.h"
#include "vehicle/controller/ZVK_CarControllerV4.h"
#include "vehicle/scene/ZVK_SceneManager.h"

namespace dj {

// Forwards customisation requests to the part managers of one target customizer. The target
// follows the active player vehicle: it is looked up in Awake and Start and again on each vehicle
// change while this component is enabled. Requests made without a target, or for a part whose
// manager is absent, do nothing.
DJ_REGISTER(ZVK_CustomizationManager) {
  using M = ZVK_CustomizationManager;
  t.Field("vehicle", &M::vehicle);
  t.Method("ChangeWheels", &M::ChangeWheels);
  t.Method("Spoiler", &M::Spoiler);
  t.Method("Siren", &M::Siren);
  t.Method("UpgradeHandling", &M::UpgradeHandling);
  t.Method("UpgradeBrake", &M::UpgradeBrake);
  t.Method("UpgradeSpeed", &M::UpgradeSpeed);
}

void ZVK_CustomizationManager::Retarget() {
  ZVK_SceneManager* scene = ZVK_SceneManager::Existing() ? ZVK_SceneManager::Existing() : FindObjectOfType<ZVK_SceneManager>();
  ZVK_CarControllerV4* active = scene ? scene->activePlayerVehicle.get() : nullptr;
  // With no scene manager or no active vehicle the previous target stays, including one given
  // through SetTarget. A later successful lookup overwrites it.
  if (!active) return;
  Component* c = active->Customizer();
  // Customizer() returns a plain Component, so the type is checked before the static_cast. A
  // vehicle without a matching customizer also leaves the old target in place.
  if (c && c->GetType().IsA(ZVK_Customizer::StaticType())) vehicle = static_cast<ZVK_Customizer*>(c);
}

void ZVK_CustomizationManager::Awake() {
  // Claims the singleton slot for this instance before the first lookup.
  Claim(this);
  Retarget();
}
// The listener captures this and is registered under this as its owner, which is the key OnDisable
// uses to remove it. Without that removal a disabled manager would go on retargeting.
void ZVK_CustomizationManager::OnEnable() { ZVK_SceneManager::OnVehicleChanged.Add([this] { Retarget(); }, this); }
void ZVK_CustomizationManager::OnDisable() { ZVK_SceneManager::OnVehicleChanged.RemoveAll(this); }
// Looks again because the player vehicle may have become active only after Awake.
void ZVK_CustomizationManager::Start() { Retarget(); }

void ZVK_CustomizationManager::Paint(Color color) {
  ZVK_Customizer* c = vehicle.get();
  if (!c) return;
  if (auto* m = c->PaintManager()) m->Paint(color);
  // The spoilers take the body colour only if their manager has paintSpoilers set; a missing paint
  // manager does not stop them.
  if (auto* s = c->SpoilerManager(); s && s->paintSpoilers) s->Paint(color);
}

void ZVK_CustomizationManager::ChangeWheels(int index) {
  // The index goes to the wheel manager as given; Spoiler and Siren hand theirs on in the same
  // way.
  if (ZVK_Customizer* c = vehicle.get())
    if (auto* m = c->WheelManager()) m->UpdateWheel(index);
}

void ZVK_CustomizationManager::Spoiler(int index) {
  if (ZVK_Customizer* c = vehicle.get())
    if (auto* m = c->SpoilerManager()) m->Upgrade(index);
}

void ZVK_CustomizationManager::Siren(int index) {
  if (ZVK_Customizer* c = vehicle.get())
    if (auto* m = c->SirenManager()) m->Upgrade(index);
}

void ZVK_CustomizationManager::UpgradeHandling() {
  if (ZVK_Customizer* c = vehicle.get())
    if (auto* m = c->UpgradeManager()) m->UpgradeHandling();
}

void ZVK_CustomizationManager::UpgradeBrake() {
  if (ZVK_Customizer* c = vehicle.get())
    if (auto* m = c->UpgradeManager()) m->UpgradeBrake();
}

void ZVK_CustomizationManager::UpgradeSpeed() {
  if (ZVK_Customizer* c = vehicle.get())
    if (auto* m = c->UpgradeManager()) m->UpgradeEngine();
}

}  // namespace dj
