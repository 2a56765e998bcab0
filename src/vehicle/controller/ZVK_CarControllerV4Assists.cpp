// ZVK_CarControllerV4 steering and assists: steer angle by speed, the steering limiter
// and counter-steering, the steer, traction and angular-drag helpers, the ESP slip check,
// anti-roll bars, the centre-of-mass assist, the behaviour yaw torque and downforce.
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/math/Mathf.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "vehicle/controller/ZVK_CarControllerV4.h"
#include "vehicle/controller/ZVK_Settings.h"
#include "vehicle/controller/ZVK_WheelCollider.h"

namespace dj {

// Curve reads the angle from steerAngleCurve. Simple blends linearly with speed: with
// orgSteerAngle 40, highspeedsteerAngle 10 and highspeedsteerAngleAtspeed 100, speed 50 gives 25.
// Wheels() passes the result on as the angle that goes with the steer input.
void ZVK_CarControllerV4::SetSteeringAngle() {
  switch (steeringType) {
    case SteeringType::Curve: steerAngle = steerAngleCurve.Evaluate(speed); break;
    case SteeringType::Simple: steerAngle = Mathf::Lerp(orgSteerAngle, highspeedsteerAngle, speed / highspeedsteerAngleAtspeed); break;
    case SteeringType::Constant: steerAngle = orgSteerAngle; break;
  }
}

// Changes steerInput in place, so the input must already be filled in when this runs and Wheels()
// must come after it.
void ZVK_CarControllerV4::SteeringAssistance() {
  float slipSum = 0;
  int count = 0;
  for (const Ref<ZVK_WheelCollider>& ref : AllWheelColliders()) {
    if (ZVK_WheelCollider* w = ref.get()) {
      // The slips are summed with their signs, so wheels sliding in opposite directions cancel out
      // in the mean.
      slipSum += w->wheelSlipAmountSideways;
      ++count;
    }
  }
  const float s = count > 0 ? slipSum / static_cast<float>(count) : 0.0f;
  if (useSteeringLimiter) {
    // An average slip of 0.3 leaves a steering range of ±0.7. From a slip of 1 upwards m is zero
    // or negative and the driver's input is replaced: slip 1.4 gives m = -0.4 and a steerInput of
    // 0.4 with the sign of the slip.
    const float m = Mathf::Clamp(1 - Mathf::Abs(s), -1.0f, 1.0f);
    if (m > 0) steerInput = Mathf::Clamp(steerInput, -m, m);
    else steerInput = -Mathf::Sign(s) * m;
  }
  if (useCounterSteering) counterSteerInput = counterSteeringFactor * driftAngle;
}

// Moves the centre of mass sideways in proportion to the yaw rate in vehicle space. A yaw rate of
// 2 shifts it by 0.2 for Slight, 0.4 for Medium and -0.4 for Opposite.
void ZVK_CarControllerV4::COMAssisterStep() {
  Rigidbody* body = Rigid();
  SceneObject* com = COM.get();
  if (!body || !com) return;
  const float y = transform().InverseTransformDirection(body->angularVelocity()).y;
  float shift = 0;
  switch (COMAssister) {
    case COMAssisterTypes::Off: shift = y * 0; break;
    case COMAssisterTypes::Slight: shift = y / 10; break;
    case COMAssisterTypes::Medium: shift = y / 5; break;
    case COMAssisterTypes::Opposite: shift = y / -5; break;
  }
  // Starts from the COM object on each call, not from the body's current value, so shifts do not
  // add up from step to step.
  const Vector3 local = transform().InverseTransformPoint(com->transform().position());
  body->SetCenterOfMass(Vector3(local.x + shift, local.y, local.z));
}

namespace {
/// Suspension travel of a corner wheel: 1 in the air (fully extended), else the fraction
/// of the travel below the top, from its ground-hit point.
float Travel(ZVK_WheelCollider& w) {
  WheelCollider* wc = w.GetWheelCollider();
  if (!wc) return 1;
  WheelHit hit;
  if (!wc->GetGroundHit(hit)) return 1;
  // The contact lies below the wheel centre, so h is negative and -h is the distance down to the
  // ground. With radius 0.35, suspensionDistance 0.2 and a contact 0.45 below the centre, the
  // result is (0.45 - 0.35) / 0.2 = 0.5.
  const float h = w.transform().InverseTransformPoint(hit.point).y - wc->center.y;
  // Avoids a division by zero; a wheel without suspension travel counts as fully compressed.
  if (wc->suspensionDistance <= 0) return 0;
  return (-h - wc->radius) / wc->suspensionDistance;
}

bool Usable(ZVK_WheelCollider* w) { return w && w->isActiveAndEnabled(); }

void Push(Rigidbody& body, ZVK_WheelCollider& w, float force) {
  WheelCollider* wc = w.GetWheelCollider();
  // An airborne wheel gets no force, so one side of a pair may be pushed alone.
  if (!wc || !wc->isGrounded()) return;
  body.AddForceAtPosition(w.transform().up() * force, w.transform().position(), ForceMode::Force);
}
}  // namespace

// Each pair compares the travel of two wheels, then pushes the body down at the more extended one
// and up at the other. The left-right pairs resist roll, the front-rear pairs resist pitch, and a
// pair is skipped unless both of its wheels are usable.
void ZVK_CarControllerV4::AntiRollBars() {
  Rigidbody* body = Rigid();
  if (!body) return;
  ZVK_WheelCollider* fl = FrontLeftWheelCollider.get();
  ZVK_WheelCollider* fr = FrontRightWheelCollider.get();
  ZVK_WheelCollider* rl = RearLeftWheelCollider.get();
  ZVK_WheelCollider* rr = RearRightWheelCollider.get();
  const float tFL = fl ? Travel(*fl) : 1.0f;
  const float tFR = fr ? Travel(*fr) : 1.0f;
  const float tRL = rl ? Travel(*rl) : 1.0f;
  const float tRR = rr ? Travel(*rr) : 1.0f;
  if (Usable(fl) && Usable(fr)) {
    // With travels of 0.7 left and 0.3 right and a stiffness of 1000, f is 400: the left corner is
    // pushed down by 400 and the right corner up by 400.
    const float f = (tFL - tFR) * antiRollFrontHorizontal;
    Push(*body, *fl, -f);
    Push(*body, *fr, f);
  }
  if (Usable(rl) && Usable(rr)) {
    const float f = (tRL - tRR) * antiRollRearHorizontal;
    Push(*body, *rl, -f);
    Push(*body, *rr, f);
  }
  if (Usable(fl) && Usable(rl)) {
    const float f = (tFL - tRL) * antiRollVertical;
    Push(*body, *fl, -f);
    Push(*body, *rl, f);
  }
  if (Usable(fr) && Usable(rr)) {
    const float f = (tFR - tRR) * antiRollVertical;
    Push(*body, *fr, -f);
    Push(*body, *rr, f);
  }
}

void ZVK_CarControllerV4::SteerHelper() {
  Rigidbody* body = Rigid();
  if (!body || !isGrounded) return;
  // The two direction markers are kept as rotations; their first use only creates them.
  if (!markersCreated_) {
    markersCreated_ = true;
    return;
  }
  for (const Ref<ZVK_WheelCollider>& ref : AllWheelColliders()) {
    ZVK_WheelCollider* w = ref.get();
    // One wheel whose stored hit point is still at the origin skips the whole step, and
    // oldRotation is then left as it was.
    if (w && w->wheelHit.point.sqrMagnitude() < kZeroSqrEpsilon) return;
  }
  const float dt = Time::fixedDeltaTime();
  const float localForward = LocalForwardVelocity();
  // The clamped forward velocity fades the angle out near standstill and flips its sign in
  // reverse. A yaw rate of 0.5 rad/s at a forward velocity of 1 or more gives about 28.6 degrees,
  // of which the next statement uses a third.
  velocityAngle = body->angularVelocity().y * Mathf::Clamp(localForward, -1.0f, 1.0f) * Mathf::Rad2Deg;
  velocityDirection_ = Quaternion::Lerp(
      velocityDirection_, Quaternion::AngleAxis(Mathf::Clamp(velocityAngle / 3, -45.0f, 45.0f), Vector3::up()), dt * 20);
  const float frontSteer = FrontLeftWheelCollider && FrontLeftWheelCollider->GetWheelCollider()
                               ? FrontLeftWheelCollider->GetWheelCollider()->steerAngle
                               : 0.0f;
  steeringDirection_ = Quaternion::AngleAxis(frontSteer, Vector3::up());
  float a = Quaternion::Angle(steeringDirection_, velocityDirection_);
  // Quaternion::Angle has no sign, so the side comes from comparing the y parts, which grow with
  // the yaw angle. Steering at 20 degrees against a velocity direction of 5 gives +15; the reverse
  // gives -15.
  if (!(steeringDirection_.y > velocityDirection_.y)) a = -a;
  body->AddRelativeTorque(Vector3::up() * (steerHelperAngularVelStrength * a * Mathf::Clamp(localForward, -10.0f, 10.0f) / 1000),
                          ForceMode::VelocityChange);
  const float yaw = transform().eulerAngles().y;
  // Heading wraps at 360, so a turn from 359 to 1 reads as 358 degrees. The limit drops that step,
  // and also a jump left by steps that returned early.
  if (Mathf::Abs(oldRotation - yaw) < 10) {
    // Turns the velocity along with the body without changing its length. A heading change of 2
    // degrees at strength 0.5 turns it by 0.5 degrees.
    const Quaternion turn = Quaternion::AngleAxis((yaw - oldRotation) * steerHelperLinearVelStrength * 0.5f, Vector3::up());
    body->SetVelocity(turn * body->velocity());
  }
  oldRotation = yaw;
}

// Lowers the sideways stiffness of the front wheels while they steer further towards the side the
// nose already points to, relative to the direction of travel.
void ZVK_CarControllerV4::TractionHelper() {
  Rigidbody* body = Rigid();
  if (!body || !isGrounded) return;
  const Vector3 up = transform().up();
  Vector3 v = body->velocity();
  v -= up * Vector3::Dot(v, up);
  const float len = v.magnitude();
  // Near standstill there is no usable direction; the zero vector makes the angle 0, which leaves
  // the stiffness at 1.
  v = len > 0.00001f ? v / len : Vector3::zero();
  // Rounding can push the dot product just past 1, where asin returns NaN, hence the clamp. The
  // angle is in radians.
  angle = -std::asin(Mathf::Clamp(Vector3::Dot(Vector3::Cross(v, transform().forward()), up), -1.0f, 1.0f));
  angularVelo = body->angularVelocity().y;
  for (ZVK_WheelCollider* w : {FrontLeftWheelCollider.get(), FrontRightWheelCollider.get()}) {
    if (!w) continue;
    WheelCollider* wc = w->GetWheelCollider();
    const float wheelSteer = wc ? wc->steerAngle : 0.0f;
    // With strength 0.1 and a yaw rate of 2 the stiffness falls to 0.8.
    w->tractionHelpedSidewaysStiffness =
        angle * wheelSteer < 0 ? 1 - Mathf::Clamp01(tractionHelperStrength * Mathf::Abs(angularVelo)) : 1.0f;
  }
}

// Overwrites the body's angularDrag, including the value Reset() gave it. Speed 100 at strength 1
// gives a factor of 0.1 and a drag of 1.
void ZVK_CarControllerV4::AngularDragHelper() {
  if (Rigidbody* body = Rigid()) body->angularDrag = Mathf::Lerp(0, 10, speed * angularDragHelperStrength / 1000);
}

// ESPAct also steers Wheels(), which does not release the brakes while it is set. Clearing the
// flags when ESP is off or broken lets that release work again.
void ZVK_CarControllerV4::ESPCheck() {
  if (!ESP || ESPBroken) {
    ESPAct = underSteering = overSteering = false;
    frontSlip = rearSlip = 0;
    return;
  }
  auto side = [](const Ref<ZVK_WheelCollider>& w) { return w ? w->wheelSlipAmountSideways : 0.0f; };
  // Signed sum of both sides: slips of 0.3 and 0.25 pass a threshold of 0.5, while 0.3 and -0.25
  // nearly cancel.
  frontSlip = side(FrontLeftWheelCollider) + side(FrontRightWheelCollider);
  rearSlip = side(RearLeftWheelCollider) + side(RearRightWheelCollider);
  underSteering = Mathf::Abs(frontSlip) >= ESPThreshold;
  overSteering = Mathf::Abs(rearSlip) >= ESPThreshold;
  ESPAct = underSteering || overSteering;
}

void ZVK_CarControllerV4::BehaviorTorque() {
  if (overrideBehavior || !isGrounded) return;
  ZVK_Settings::BehaviorType* b = Settings()->selectedBehaviorType();
  if (!b || !b->applyRelativeTorque) return;
  Rigidbody* body = Rigid();
  if (!body) return;
  // Reads the input from inputs, not the steerInput that SteeringAssistance() may have limited.
  // The sign flips when rolling backwards, as the yaw for a given steer direction does.
  const float k = LocalForwardVelocity() >= 0 ? inputs.steerInput : -inputs.steerInput;
  body->AddRelativeTorque(Vector3::up() * (1.5f * k), ForceMode::Acceleration);
}

void ZVK_CarControllerV4::DownForce() {
  Rigidbody* body = Rigid();
  if (!body) return;
  // Uses the COM object, which COMAssisterStep() does not move; its sideways shift goes to the
  // body alone.
  const Vector3 at = COM ? COM->transform().position() : body->worldCenterOfMass();
  body->AddForceAtPosition(-transform().up() * (speed * downForce), at, ForceMode::Force);
}

}  // namespace dj
