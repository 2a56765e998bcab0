// ZVK_UI_DashboardButton: one dashboard button (or the gear lever) acting on the active
// player vehicle or the package: engine, assists, lights and indicators, gears, quality
// level, slow motion, record and replay, camera, customiser. Switch buttons show white
// while their switch is on and grey while off.
#pragma once

#include "platform/core/EnumNames.h"
#include "platform/core/Handle.h"
#include "vehicle/controller/ZVK_Core.h"

namespace dj {

class Button;
class Scrollbar;

class ZVK_UI_DashboardButton : public ZVK_Core {
  DJ_TYPE(ZVK_UI_DashboardButton, ZVK_Core)
 public:
  enum class ButtonType {
    Start, ABS, ESP, TCS, Headlights, LeftIndicator, RightIndicator, Gear, Low, Med, High, SH, GearUp, GearDown,
    HazardLights, SlowMo, Record, Replay, Neutral, ChangeCamera, CustomizeOn, CustomizeOff, Restore
  };

  Ref<Button> button;         // state: the button on this object, found at creation
  ButtonType _buttonType = ButtonType::ABS;
  Ref<Scrollbar> gearSlider;  // state: the lever of a Gear button, found among the children
  int gearDirection = 0;      // state: last lever position (0 first, 1 neutral, 2 reverse)

  /// The button's action on the active player vehicle (nothing without one where a
  /// vehicle is needed), then the image refresh.
  void OnClicked();
  /// The gear lever's action: lever value × 2 rounded up selects first, neutral, reverse.
  void ChangeGear();

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void Check();
};

DJ_ENUM(ZVK_UI_DashboardButton::ButtonType, "Start", "ABS", "ESP", "TCS", "Headlights", "LeftIndicator",
        "RightIndicator", "Gear", "Low", "Med", "High", "SH", "GearUp", "GearDown", "HazardLights", "SlowMo", "Record",
        "Replay", "Neutral", "ChangeCamera", "CustomizeOn", "CustomizeOff", "Restore");

}  // namespace dj
