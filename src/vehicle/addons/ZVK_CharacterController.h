// ZVK_CharacterController: an animated driver in the cockpit. Each frame it eases the steer,
// reads the forward speed, decays the impact and gear-shift pulses, keeps a reversing flag
// with hysteresis (on at -2 m/s, off above -1 m/s) and writes four animation parameters.
// A contact of 2.5 m/s or more sets the impact pulse (the component must sit on the
// vehicle's body object to receive contacts).
#pragma once

#include <string>
#include <string_view>

#include "platform/core/Handle.h"
#include "vehicle/controller/ZVK_Core.h"

namespace dj {

class ZVK_CharacterController : public ZVK_Core {
  DJ_TYPE(ZVK_CharacterController, ZVK_Core)
 public:
  Ref<Component> animator;  ///< the driver's Animator
  std::string driverSteeringParameter = "Steering";          ///< float
  std::string driverShiftingGearParameter = "ShiftingGear";  ///< bool
  std::string driverDangerParameter = "Danger";              ///< bool
  std::string driverReversingParameter = "Reversing";        ///< bool
  float steerInput = 0;      // state, -1..1
  float directionInput = 0;  // state, m/s forward in the vehicle's frame
  float impactInput = 0;     // state, 0..1
  float gearInput = 0;       // state, 0..1
  bool reversing = false;    // state

  /// Writers of one animator parameter. The animation module lies outside the vehicle
  /// library, so the game installs them at start-up; while null no parameter is written.
  using BoolWriter = void (*)(Component& animator, std::string_view name, bool value);
  using FloatWriter = void (*)(Component& animator, std::string_view name, float value);
  static inline BoolWriter SetAnimatorBool = nullptr;
  static inline FloatWriter SetAnimatorFloat = nullptr;

  void Update() override;
  void OnCollisionEnter(const Collision& collision) override;
};

}  // namespace dj
