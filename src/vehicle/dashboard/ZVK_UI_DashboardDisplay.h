// ZVK_UI_DashboardDisplay: the driving screen's dashboard. Shows or hides its groups
// (buttons, gauges, customisation menu) by display type and, after all frame updates,
// writes the speed, engine-speed, gear and recording labels and the warning colours
// (assists, handbrake, headlights, indicators, heat, fuel, rev limit).
#pragma once

#include <string>

#include "platform/core/EnumNames.h"
#include "platform/core/Handle.h"
#include "platform/core/math/Color.h"
#include "vehicle/controller/ZVK_Core.h"

namespace dj {

class Dropdown;
class Image;
class Text;
class ZVK_DashboardInputs;

class ZVK_UI_DashboardDisplay : public ZVK_Core {
  DJ_TYPE(ZVK_UI_DashboardDisplay, ZVK_Core)
 public:
  enum class DisplayType { Full, Customization, TopButtonsOnly, Off };

  DisplayType displayType = DisplayType::Full;
  Ref<ZVK_CarControllerV4> vehicle;
  bool findPlayerVehicleAuto = true;
  Ref<SceneObject> controllerButtons, gauges, customizationMenu;
  Ref<Text> RPMLabel, KMHLabel, GearLabel, recordingLabel;
  Ref<Image> ABS, ESP, Park, Headlights, leftIndicator, rightIndicator, heatIndicator, fuelIndicator, rpmIndicator;
  Color color_On{255 / 255.0f, 235 / 255.0f, 4 / 255.0f, 1};
  Color color_Off{1, 1, 1, 1};
  Ref<Dropdown> mobileControllersDropdown, carSelectionDropdown;
  Ref<ZVK_DashboardInputs> inputs;  // looked up on this object on first use

  void SetDisplayType(DisplayType type) { displayType = type; }

  void Awake() override;
  void Update() override;
  void LateUpdate() override;

 private:
  ZVK_DashboardInputs* Inputs();
  static void Show(SceneObject* group, bool on);
  static void Tint(Image* image, Color c);
  static void Write(Text* label, const char* text);
};

DJ_ENUM(ZVK_UI_DashboardDisplay::DisplayType, "Full", "Customization", "TopButtonsOnly", "Off");

}  // namespace dj
