// The customiser screen's sliders: suspension and camber settings, the tyre-smoke and
// headlight colour pickers, and a value label beside a slider.
#pragma once

#include "platform/core/EnumNames.h"
#include "platform/core/Handle.h"
#include "platform/core/math/Color.h"
#include "vehicle/controller/ZVK_Core.h"

namespace dj {

class Slider;
class Text;

class ZVK_UI_CustomizationSlider : public ZVK_Core {
  DJ_TYPE(ZVK_UI_CustomizationSlider, ZVK_Core)
 public:
  enum class CustomizationClass {
    Cambers_Front, Cambers_Rear, SuspensionSprings_Front, SuspensionSprings_Rear, SuspensionDistances_Front,
    SuspensionDistances_Rear, SuspensionDampers_Front, SuspensionDampers_Rear, SuspensionTargets_Front,
    SuspensionTargets_Rear
  };
  CustomizationClass customizationClass = CustomizationClass::Cambers_Front;
  Ref<Text> sliderValue;

  /// Applies the slider's value through the settings manager (saved with autoSave).
  void OnSlider();
  void Awake() override;
  /// Shows the loadout's value without applying it.
  void OnEnable() override;

 private:
  void ShowValue();
  Ref<Slider> slider;
};

class ZVK_ColorPickerBySliders : public Component {
  DJ_TYPE(ZVK_ColorPickerBySliders, Component)
 public:
  enum class ColorType { WheelSmoke, Headlights };
  ColorType colorType = ColorType::WheelSmoke;
  Color color{1, 1, 1, 1};
  Ref<Slider> redSlider, greenSlider, blueSlider;

  /// The sliders take the vehicle's current colour.
  void OnEnable() override;
  /// Sends the sliders' colour when it changed.
  void Update() override;

 private:
  Color oldColor{1, 1, 1, 1};
};

class ZVK_UI_SliderTextReader : public ZVK_Core {
  DJ_TYPE(ZVK_UI_SliderTextReader, ZVK_Core)
 public:
  Ref<Slider> slider;
  Ref<Text> text;
  void Awake() override;
  /// The value with one decimal.
  void Update() override;
};

DJ_ENUM(ZVK_UI_CustomizationSlider::CustomizationClass, "Cambers_Front", "Cambers_Rear", "SuspensionSprings_Front",
        "SuspensionSprings_Rear", "SuspensionDistances_Front", "SuspensionDistances_Rear", "SuspensionDampers_Front",
        "SuspensionDampers_Rear", "SuspensionTargets_Front", "SuspensionTargets_Rear");
DJ_ENUM(ZVK_ColorPickerBySliders::ColorType, "WheelSmoke", "Headlights");

}  // namespace dj
