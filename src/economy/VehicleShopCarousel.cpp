// VehicleShopCarousel: animated switch, purchase from CashManager, text selection.
#include "economy/VehicleShopCarousel.h"

#include <algorithm>

#include "economy/CashManager.h"
#include "flow/PopupManager.h"
#include "flow/ProgressKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/data/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIEventReflect.h"

namespace dj {

DJ_REGISTER_NESTED_RECORD(VehicleShopCarousel, VehicleData, "VehicleShopCarousel.VehicleData") {
  t.Field("vehicleID", &VehicleShopCarousel::VehicleData::vehicleID);
  t.Field("prefab", &VehicleShopCarousel::VehicleData::prefab);
  t.Field("price", &VehicleShopCarousel::VehicleData::price);
}

DJ_REGISTER(VehicleShopCarousel) {
  t.Field("vehicles", &VehicleShopCarousel::vehicles);
  t.Field("previewSpawnPoint", &VehicleShopCarousel::previewSpawnPoint);
  t.Field("vehicleNameText", &VehicleShopCarousel::vehicleNameText);
  t.Field("leftArrow", &VehicleShopCarousel::leftArrow);
  t.Field("rightArrow", &VehicleShopCarousel::rightArrow);
  t.Field("buyButton", &VehicleShopCarousel::buyButton);
  t.Field("selectButton", &VehicleShopCarousel::selectButton);
  t.Field("buyButtonText", &VehicleShopCarousel::buyButtonText);
  t.Field("lockedIcon", &VehicleShopCarousel::lockedIcon);
  t.Field("rotationSpeed", &VehicleShopCarousel::rotationSpeed);
  t.Field("onVehiclePurchased", &VehicleShopCarousel::onVehiclePurchased);
  t.State("currentIndex", &VehicleShopCarousel::currentIndex);
  t.State("currentPreview", &VehicleShopCarousel::currentPreview);
  t.State("canRotate", &VehicleShopCarousel::canRotate);
  t.Method("PreviousVehicle", &VehicleShopCarousel::PreviousVehicle);
  t.Method("NextVehicle", &VehicleShopCarousel::NextVehicle);
  t.Method("BuyVehicle", &VehicleShopCarousel::BuyVehicle);
  t.Method("SelectVehicle", &VehicleShopCarousel::SelectVehicle);
  t.Method("LoadDefaultUnlock", &VehicleShopCarousel::LoadDefaultUnlock);
}

void VehicleShopCarousel::Start() {
  if (vehicles.empty()) {
    Log::Error("Economy", gameObject()->name() + ": VehicleShopCarousel.vehicles is empty; the carousel shows nothing");
    return;
  }
  if (leftArrow) leftArrow->onClick.AddListener([this] { PreviousVehicle(); }, this);
  if (rightArrow) rightArrow->onClick.AddListener([this] { NextVehicle(); }, this);
  if (buyButton) buyButton->onClick.AddListener([this] { BuyVehicle(); }, this);
  if (selectButton) selectButton->onClick.AddListener([this] { SelectVehicle(); }, this);
  LoadDefaultUnlock();
  StartSwitch();
  opening_ = switch_.running();
}

void VehicleShopCarousel::LoadDefaultUnlock() {
  if (vehicles.empty()) return;
  std::string key = ProgressKeys::VehicleIdUnlocked(vehicles.front().vehicleID);
  if (!Prefs::HasKey(key)) Prefs::SetInt(key, 1);
}

void VehicleShopCarousel::PreviousVehicle() {
  if (vehicles.empty() || switching()) return;
  int n = static_cast<int>(vehicles.size());
  currentIndex = (currentIndex + n - 1) % n;
  StartSwitch();
}

void VehicleShopCarousel::NextVehicle() {
  if (vehicles.empty() || switching()) return;
  currentIndex = (currentIndex + 1) % static_cast<int>(vehicles.size());
  StartSwitch();
}

void VehicleShopCarousel::BuyVehicle() {
  // During a switch the buttons still show the vehicle before it: a press then would buy
  // one the player has not seen yet.
  if (vehicles.empty() || switching()) return;
  const VehicleData& v = vehicles[static_cast<size_t>(currentIndex)];
  CashManager* cash = CashManager::instance.get();
  if (!cash) {
    Log::Error("Economy", gameObject()->name() + ": VehicleShopCarousel needs a CashManager in the scene");
    return;
  }
  if (cash->totalCash < v.price) {
    if (PopupManager* popup = PopupManager::instance.get()) popup->ShowMessage("Not enough cash!");
    return;
  }
  // Spent and owned in the same frame: the store commits both in one transaction.
  cash->SpendCash(v.price);
  Prefs::SetInt(ProgressKeys::VehicleIdUnlocked(v.vehicleID), 1);
  onVehiclePurchased.Invoke(this, "onVehiclePurchased");
  StartSwitch();
}

void VehicleShopCarousel::SelectVehicle() {
  if (vehicles.empty() || switching()) return;
  const std::string& id = vehicles[static_cast<size_t>(currentIndex)].vehicleID;
  Prefs::SetString(ProgressKeys::kSelectedVehicle, id);
  Log::Info("Economy", "Selected: " + id);
}

void VehicleShopCarousel::StartSwitch() {
  if (!isActiveAndEnabled()) return;
  // Only the opening appearance can still be running here; it is cut short.
  StopSequence(switch_);
  opening_ = false;
  switch_ = StartSequence(SmoothSwitchVehicle());
}

Sequence VehicleShopCarousel::SmoothSwitchVehicle() {
  canRotate = false;
  if (currentPreview) {
    Ref<SceneObject> old = currentPreview;
    // From full size; a preview cut short in its opening growth shrinks from where it was.
    const float from = std::min(old->transform().localScale().x, 1.0f);
    float t = 0;
    do {
      float s = from * std::clamp(1 - t / 0.2f, 0.0f, 1.0f);
      if (old) old->transform().SetLocalScale({s, s, s});
      co_await NextFrame();
      t += Time::deltaTime();
    } while (t < 0.2f);
    if (old) Destroy(old.get());
    currentPreview = nullptr;
  }
  co_await WaitForSeconds(0.05);

  const VehicleData& v = vehicles[static_cast<size_t>(currentIndex)];
  if (v.prefab && previewSpawnPoint) {
    currentPreview = Instantiate(*v.prefab, previewSpawnPoint->transform().position(), Quaternion::Euler(0, 180, 0));
  } else {
    Log::Error("Economy", gameObject()->name() + ": VehicleShopCarousel: no prefab or previewSpawnPoint for '" +
                              v.vehicleID + "'; no preview");
  }
  for (float f = 0; f < 0.2f; f += Time::deltaTime()) {
    if (currentPreview) currentPreview->transform().SetLocalScale({f / 0.2f, f / 0.2f, f / 0.2f});
    co_await NextFrame();
  }
  if (currentPreview) currentPreview->transform().SetLocalScale({1, 1, 1});

  canRotate = true;
  opening_ = false;
  const VehicleData& shown = vehicles[static_cast<size_t>(currentIndex)];
  if (vehicleNameText) vehicleNameText->text = shown.vehicleID;
  bool owned = Prefs::GetInt(ProgressKeys::VehicleIdUnlocked(shown.vehicleID), 0) == 1;
  if (buyButton) buyButton->gameObject()->SetActive(!owned);
  if (lockedIcon) lockedIcon->SetActive(!owned);
  if (selectButton) selectButton->gameObject()->SetActive(owned);
  if (!owned && buyButtonText) buyButtonText->text = "Buy $" + std::to_string(shown.price);
}

void VehicleShopCarousel::Update() {
  if (currentPreview && canRotate)
    currentPreview->transform().Rotate(Vector3::up(), rotationSpeed * Time::deltaTime(), Transform::Space::World);
}

}  // namespace dj
