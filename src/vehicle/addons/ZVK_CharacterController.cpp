// ZVK_CharacterController: the driver's animation inputs.
#include "vehicle/addons/ZVK_CharacterController.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/core/math/Mathf.h"
#include "platform/physics/Collision.h"
#include "vehicle/controller/ZVK_CarControllerV4.h"

namespace dj {

// Turns the vehicle's motion into animation parameters for the driver. Update derives the values
// from the controller and hands them to the installed writers; OnCollisionEnter just raises
// impactInput, which later updates wear down. The values go on being computed while the animator
// or a writer is missing, but not without a controller.
DJ_REGISTER(ZVK_CharacterController) {
  using C = ZVK_CharacterController;
  t.Field("animator", &C::animator);
  t.Field("driverSteeringParameter", &C::driverSteeringParameter);
  t.Field("driverShiftingGearParameter", &C::driverShiftingGearParameter);
  t.Field("driverDangerParameter", &C::driverDangerParameter);
  t.Field("driverReversingParameter", &C::driverReversingParameter);
  t.State("steerInput", &C::steerInput);
  t.State("directionInput", &C::directionInput);
  t.State("impactInput", &C::impactInput);
  t.State("gearInput", &C::gearInput);
  t.State("reversing", &C::reversing);
}

void ZVK_CharacterController::Update() {
  ZVK_CarControllerV4* v = CarController();
  if (!v) return;
  const float dt = Time::deltaTime();
  steerInput = Mathf::Lerp(steerInput, v->steerInput, dt * 5);
  directionInput = v->LocalForwardVelocity();
  // Falls by 5 per second, so a hit drops from 1 to 0.5 in 0.1 s, and that is how long the danger
  // parameter stays true.
  impactInput = Mathf::Clamp01(impactInput - dt * 5);
  // Between -2 and -1 neither branch runs and the flag keeps its value: slowing from -3 to -1.5
  // still counts as reversing, rolling from 0 to -1.5 does not.
  if (directionInput <= -2) reversing = true;
  else if (directionInput > -1) reversing = false;
  gearInput = v->changingGear ? 1.0f : Mathf::Clamp01(gearInput - dt * 5);
  Component* a = animator.get();
  if (!a) return;
  if (SetAnimatorBool) {
    SetAnimatorBool(*a, driverReversingParameter, reversing);
    SetAnimatorBool(*a, driverDangerParameter, impactInput > 0.5f);
    SetAnimatorBool(*a, driverShiftingGearParameter, gearInput > 0.5f);
  }
  if (SetAnimatorFloat) SetAnimatorFloat(*a, driverSteeringParameter, steerInput);
}

void ZVK_CharacterController::OnCollisionEnter(const Collision& collision) {
  // Sets the pulse to full instead of adding to it, so repeated hits prolong it without passing 1.
  if (collision.relativeVelocity.magnitude() >= 2.5f) impactInput = 1;
}

}  // namespace dj
