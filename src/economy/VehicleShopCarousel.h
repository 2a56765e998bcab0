// VehicleShopCarousel: the second shop design. Arrows step through the vehicles; each
// change shrinks the old preview away and grows the new one (about 0.45 s). The name
// shows, and either "Buy $<price>" (not owned) or the select button (owned). Buying
// spends the CashManager balance ("TotalCash"); ownership is "<vehicleID>_Unlocked"; the
// first vehicle is owned from the first start; selecting stores the vehicleID text under
// "SelectedVehicle". Presses of the arrows, buy and select while a switch from one
// vehicle to another is still running are ignored; the opening appearance of the first
// vehicle (nothing to switch from) gives way to an arrow at once. Only one switch
// sequence ever runs, so two never act on the same previews.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/UIEvent.h"

namespace dj {

class Button;
class Text;

class VehicleShopCarousel : public Component {
  DJ_TYPE(VehicleShopCarousel, Component)
 public:
  /// One vehicle of the carousel.
  struct VehicleData {
    DJ_RECORD(VehicleData)
    std::string vehicleID;    ///< shown name and stem of "<vehicleID>_Unlocked"
    Ref<SceneObject> prefab;  ///< the preview model
    int price = 0;            ///< cost in "TotalCash"
  };

  std::vector<VehicleData> vehicles;   ///< display order (non-empty)
  Ref<SceneObject> previewSpawnPoint;  ///< required
  Ref<Text> vehicleNameText;           ///< required
  Ref<Button> leftArrow, rightArrow, buyButton, selectButton;  ///< required
  Ref<Text> buyButtonText;             ///< required
  Ref<SceneObject> lockedIcon;         ///< required
  float rotationSpeed = 30;            ///< degrees per second of scaled time
  int currentIndex = 0;
  Ref<SceneObject> currentPreview;
  bool canRotate = true;
  /// Raised after a purchase (before the switch that shows the vehicle owned).
  UIEvent<> onVehiclePurchased;

  void PreviousVehicle();
  void NextVehicle();
  void BuyVehicle();
  void SelectVehicle();
  /// Owns the first vehicle when its key is absent (an explicit 0 stays).
  void LoadDefaultUnlock();
  /// True while a switch from one vehicle to another runs (arrows, buy and select are
  /// ignored then); false during the opening appearance.
  bool switching() const { return switch_.running() && !opening_; }

 public:  // lifecycle
  void Start() override;
  void Update() override;

 private:
  void StartSwitch();
  Sequence SmoothSwitchVehicle();
  SequenceHandle switch_;
  bool opening_ = false;  // the running switch is the first vehicle's appearance
};

}  // namespace dj
