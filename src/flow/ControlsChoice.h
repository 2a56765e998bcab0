// ControlsChoice: the controls part of the settings screen. Turns the on-screen controls on
// or off and picks their layout (touch pedals and arrows, tilt, steering wheel, joystick),
// stores both ("MobileControllerEnabled" 1/0, "MobileController" 0..3) and puts them in force
// on the vehicle settings for every scene that follows; the label says what is chosen. As it
// starts it puts the stored choice back in force, so the choice survives a restart.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace dj {

class Text;

class ControlsChoice : public Component {
  DJ_TYPE(ControlsChoice, Component)
 public:
  static constexpr const char* kEnabledKey = "MobileControllerEnabled";
  static constexpr const char* kLayoutKey = "MobileController";

  Ref<Text> label;  ///< "Touch controls: Off" / "Touch controls: Wheel" (optional)

  /// 0 turns the on-screen controls off; 1..4 turns them on with layout 0..3
  /// (touch screen, tilt, steering wheel, joystick). Other values are clamped.
  void SetControls(int choice);

 public:  // lifecycle
  void Awake() override;

 private:
  void Apply(bool enabled, int layout);
};

}  // namespace dj
