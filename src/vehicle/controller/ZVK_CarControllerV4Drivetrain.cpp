// ZVK_CarControllerV4 drivetrain: top speed and gear speeds, the torque curve, the engine
// speed model, drive/brake/steer distribution to the wheels, the rev limiter, turbo,
// nitrous, fuel and heat, and the gearbox: shifts, automatic gearbox and clutch, and the
// built-in gear tables.
#include <cmath>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/math/Mathf.h"
#include "platform/core/math/Random.h"
#include "platform/physics/WheelCollider.h"
#include "vehicle/controller/ZVK_CarControllerV4.h"
#include "vehicle/controller/ZVK_Settings.h"
#include "vehicle/controller/ZVK_WheelCollider.h"

namespace dj {

namespace {
constexpr float kTwoPi = 6.28318530717958647692f;

AudioClip* RandomClip(const std::vector<Ref<AudioClip>>& clips) {
  // An empty list would leave no valid index to draw.
  if (clips.empty()) return nullptr;
  // Relies on the integer Range leaving out its upper bound; otherwise the index could be one past
  // the end.
  return clips[static_cast<size_t>(Random::Range(0, static_cast<int>(clips.size())))].get();
}
}  // namespace

// Ratios fall from first to last gear. Counts outside 1 to 8 return an empty list, which
// InitGears() turns into ratios of 0.
std::vector<float> ZVK_CarControllerV4::GearRatios(int count) {
  switch (count) {
    case 1: return {1};
    case 2: return {2, 1};
    case 3: return {2, 1.5f, 1};
    case 4: return {2.86f, 1.62f, 1, 0.72f};
    case 5: return {4.23f, 2.52f, 1.66f, 1.22f, 1};
    case 6: return {4.35f, 2.5f, 1.66f, 1.23f, 1, 0.85f};
    case 7: return {4.5f, 2.5f, 1.66f, 1.23f, 1, 0.9f, 0.8f};
    case 8: return {4.6f, 2.5f, 1.86f, 1.43f, 1.23f, 1.05f, 0.9f, 0.72f};
    default: return {};
  }
}

// ---- Top speed and torque curve ----

void ZVK_CarControllerV4::TopSpeed() {
  float radiusSum = 0;
  int count = 0;
  for (const Ref<ZVK_WheelCollider>& ref : AllWheelColliders()) {
    ZVK_WheelCollider* w = ref.get();
    // Only wheels that can drive and are enabled count towards the mean radius.
    if (!w || !w->canPower || !w->enabled()) continue;
    WheelCollider* wc = w->GetWheelCollider();
    if (!wc) continue;
    radiusSum += wc->radius;
    ++count;
  }
  // Without a powered wheel or a gear the earlier speeds stay as they are, and the divisions below
  // are avoided.
  if (count == 0 || gears.empty()) return;
  const float r = radiusSum / static_cast<float>(count);
  const float lastRatio = gears.back().maxRatio;
  // Wheel circumference times wheel revolutions per minute, turned from metres per minute into
  // km/h. Radius 0.35, 7000 rpm, last ratio 1 and finalRatio 3.5 give 2.2 m times 2000 rpm, about
  // 264 km/h.
  maxspeed = r * kTwoPi * (maxEngineRPM / (lastRatio * finalRatio)) * 60 / 1000;
  // At equal engine speed a gear's top speed is inversely proportional to its ratio, so a gear of
  // ratio 2 reaches half the speed of a last gear of ratio 1.
  for (Gear& g : gears) g.maxSpeed = Mathf::FloatToInt32(lastRatio * maxspeed / g.maxRatio);
}

// Three keys shape the curve: half torque at minEngineRPM, full torque at its peak speed and two
// thirds at maxEngineRPM. A maximum of 300 gives 150, 300 and 200.
void ZVK_CarControllerV4::ReCreateEngineTorqueCurve() {
  AnimationCurve curve;
  curve.AddKey(minEngineRPM, maxEngineTorque * 0.5f);
  curve.AddKey(maxEngineTorqueAtRPM, maxEngineTorque);
  curve.AddKey(maxEngineRPM, maxEngineTorque / 1.5f);
  engineTorqueCurve = std::move(curve);
  // Records the values this curve was built from, next to the live ones.
  oldEngineTorque = maxEngineTorque;
  oldMaxTorqueAtRPM = maxEngineTorqueAtRPM;
  oldMinEngineRPM = minEngineRPM;
  oldMaxEngineRPM = maxEngineRPM;
}

// ---- Engine ----

namespace {
/// Ratio of the gear the box is in; 0 (no drive) when the index is outside the gears.
float GearRatio(const std::vector<ZVK_CarControllerV4::Gear>& gears, int index) {
  // Callers multiply by the result, so a bad index gives no drive instead of a read outside the
  // list.
  if (index < 0 || index >= static_cast<int>(gears.size())) return 0;
  return gears[static_cast<size_t>(index)].maxRatio;
}
}  // namespace

// Works out a target speed from the throttle and the powered wheels, then smooths it twice: into
// engineRPMRaw and from there into engineRPM. While overridingEngineRPM is set, both keep the
// values they were given.
void ZVK_CarControllerV4::EngineStep() {
  if (overridingEngineRPM) return;
  const float dt = Time::fixedDeltaTime();
  float wheelRpmSum = 0;
  for (const Ref<ZVK_WheelCollider>& ref : AllWheelColliders()) {
    ZVK_WheelCollider* w = ref.get();
    if (!w || !w->canPower) continue;
    if (WheelCollider* wc = w->GetWheelCollider()) wheelRpmSum += Mathf::Abs(wc->rpm());
  }
  // The lower limit of 1 avoids dividing by zero when no wheel is powered.
  const float wheelRpmMean = wheelRpmSum / static_cast<float>(std::max(poweredWheels, 1));
  const float idle = speed < 15 ? minEngineRPM : 0.0f;
  const float c = clutchInput;
  // With the clutch fully pressed (c = 1) the throttle alone picks a speed between idle and
  // maximum; with it released this part stays at idle.
  const float freeRev = Mathf::Lerp(idle, maxEngineRPM, c * throttleInput);
  // Wheel speed carried back through the gears, fading out as the clutch is pressed. At c = 0, 500
  // wheel rpm with finalRatio 3.5 and ratio 2 give 3500.
  const float coupled = (1 - c) * wheelRpmMean * finalRatio * GearRatio(gears, currentGear);
  // A fuelInput of 0, as Fuel() sets on an empty tank, pulls the target to 0 and lets the engine
  // run down.
  const float target = fuelInput * (freeRev + coupled);
  // A pressed clutch gives 0.9 times engineInertia at any speed. A released one goes from 0.75
  // times at rest to about 0.56 times at maxEngineRPM.
  const float smoothTime = engineInertia * (1 + c / 5) *
                           Mathf::Lerp(1, Mathf::Clamp(c, 0.75f, 1.0f), engineRPM / maxEngineRPM) * 0.75f;
  engineRPMRaw = Mathf::SmoothDampNoCarry(engineRPMRaw, target, smoothTime, dt);
  engineRPMRaw = Mathf::Clamp(engineRPMRaw, 0.0f, maxEngineRPM + 500);
  // At a step of 0.02 s this covers half of the gap with the clutch released and an eighth with it
  // pressed.
  engineRPM = Mathf::Lerp(engineRPM, engineRPMRaw, dt * Mathf::Clamp(1 - c, 0.25f, 1.0f) * 25);
}

// ---- Wheels ----

void ZVK_CarControllerV4::Wheels() {
  const float ratio = GearRatio(gears, currentGear);
  const float torque = engineTorqueCurve.Evaluate(engineRPM);
  const float share = static_cast<float>(std::max(poweredWheels, 1));
  // Torque for one wheel. Full throttle, forward, clutch released, no boost, finalRatio 3.5,
  // torque 300, ratio 2 and two powered wheels give 1050. A direction of 0, a pressed clutch or a
  // ratio of 0 makes it zero, and a boostInput of 1 doubles it.
  const float driveTorque = throttleInput * static_cast<float>(direction) * (1 - clutchInput) * (boostInput + 1) *
                            finalRatio * torque * ratio / share;
  for (const Ref<ZVK_WheelCollider>& ref : AllWheelColliders()) {
    ZVK_WheelCollider* w = ref.get();
    if (!w) continue;
    if (w->canPower) w->ApplyMotorTorque(driveTorque * w->powerMultiplier);
    if (w->canSteer) w->ApplySteering(steerInput * w->steeringMultiplier, steerAngle);
    // The handbrake takes priority: above 0.5 the foot brake is not looked at.
    if (handbrakeInput > 0.5f) {
      if (w->canHandbrake) w->ApplyBrakeTorque(brakeTorque * handbrakeInput * w->handbrakeMultiplier);
    } else if (brakeInput >= 0.05f) {
      if (w->canBrake) w->ApplyBrakeTorque(brakeInput * brakeTorque * w->brakingMultiplier);
    } else if (!ESPAct) {
      // With no brake in use the torque has to be cleared, or the last value would keep acting.
      // While ESPAct is set it is left alone.
      w->ApplyBrakeTorque(0);
    }
    // These come last so that they override the branches above. A wheel without canBrake therefore
    // ends up unbraked even if the handbrake has just been applied to it.
    if (!w->canPower) w->ApplyMotorTorque(0);
    if (!w->canBrake) w->ApplyBrakeTorque(0);
    if (!w->canSteer) w->ApplySteering(0, 0);
  }
}

// ---- Rev limiter, turbo, nitrous, fuel, heat ----

void ZVK_CarControllerV4::RevLimiter() { cutGas = engineRPM >= maxEngineRPM * 0.985f; }

void ZVK_CarControllerV4::Turbo() {
  const float dt = Time::fixedDeltaTime();
  ZVK_Settings* settings = Settings();
  // Sources are created on first use and kept. blowSound is shared with NOS(), so whichever method
  // runs first creates it.
  if (!turboSound) {
    turboSound = NewAudioSource(settings->audioMixer.get(), *gameObject(), turboSoundPosition, "Turbo Sound AudioSource",
                                0.1f, 0.5f, 0, TurboClip(), true, true, false);
    NewHighPassFilter(*turboSound, 10000, 10);
  }
  if (!blowSound) {
    blowSound = NewAudioSource(settings->audioMixer.get(), *gameObject(), exhaustSoundPosition, "NOS Blow", 1, 10, 0.5f,
                               nullptr, false, false, false);
  }
  // The tenth power keeps boost low until throttle or engine speed nears its limit: throttle 0.8
  // adds about 3, 0.9 about 10 and 1.0 the full 30.
  const float boost = Mathf::Clamp(std::pow(throttleInput, 10.0f) * 30 + std::pow(engineRPM / maxEngineRPM, 10.0f) * 30, 0.0f, 30.0f);
  turboBoost = Mathf::Lerp(turboBoost, boost, dt * 10);
  AudioSource* turbo = turboSound.get();
  // The volume follows the boost more slowly, so a boost below volume * 30 means that pressure is
  // falling. Above 25 this plays the blow-off sound, unless one is still playing. The test has to
  // come before the volume is updated below.
  if (turboBoost >= 25 && turboBoost < turbo->volume * 30 && !blowSound->isPlaying()) {
    if (AudioClip* clip = RandomClip(BlowClip())) {
      blowSound->clip = clip;
      blowSound->Play();
    }
  }
  turbo->volume = Mathf::Lerp(turbo->volume, turboBoost / 30, dt * 5);
  turbo->pitch = Mathf::Lerp(Mathf::Clamp(turbo->pitch, 2.0f, 3.0f), turboBoost / 30 * 2, dt * 5);
}

void ZVK_CarControllerV4::NOS() {
  const float dt = Time::fixedDeltaTime();
  ZVK_Settings* settings = Settings();
  if (!NOSSound) {
    NOSSound = NewAudioSource(settings->audioMixer.get(), *gameObject(), exhaustSoundPosition, "NOS Sound AudioSource", 5,
                              10, 0.5f, NOSClip(), true, false, false);
  }
  if (!blowSound) {
    blowSound = NewAudioSource(settings->audioMixer.get(), *gameObject(), exhaustSoundPosition, "NOS Blow", 1, 10, 0.5f,
                               nullptr, false, false, false);
  }
  // Needs both inputs near full and more than 5 units left. Each burning step also restarts the
  // wait before refilling.
  if (boostInput >= 0.8f && throttleInput >= 0.8f && NoS > 5) {
    NoS -= NoSConsumption * dt;
    NoSRegenerateTime = 0;
    if (!NOSSound->isPlaying()) NOSSound->Play();
    return;
  }
  // Refilling starts after 3 seconds without use, at two thirds of the consumption rate: with
  // NoSConsumption 25 it burns 25 per second and regains about 16.7.
  if (NoS < 100 && NoSRegenerateTime >= 3) NoS += NoSConsumption / 1.5f * dt;
  NoSRegenerateTime += dt;
  // The loop still playing marks the step in which the boost ended, so the blow sound is started
  // once per use.
  if (NOSSound->isPlaying()) {
    NOSSound->Stop();
    if (AudioClip* clip = RandomClip(BlowClip())) {
      blowSound->clip = clip;
      blowSound->Play();
    }
  }
}

void ZVK_CarControllerV4::Fuel() {
  // At 5000 rpm and a rate of 2 this uses one unit per second.
  fuelTank += -engineRPM / 10000 * fuelConsumptionRate * Time::fixedDeltaTime();
  if (fuelTank < 0) fuelTank = 0;
  if (fuelTank > fuelTankCapacity) fuelTank = fuelTankCapacity;
  // Cuts the engine's fuel; EngineStep() multiplies its target by this value.
  if (fuelTank <= 0) fuelInput = 0;
}

// Heat rises with engine speed, and a tenth of engineCoolRate is lost at all times. Above the
// threshold the full rate is taken off as well. With both rates at 1 and 5000 rpm, the change is
// +0.4 per second below the threshold and -0.6 above it.
void ZVK_CarControllerV4::EngineHeat() {
  const float dt = Time::fixedDeltaTime();
  engineHeat += engineRPM / 10000 * engineHeatRate * dt;
  if (engineHeat > engineCoolingWaterThreshold) engineHeat -= engineCoolRate * dt;
  engineHeat += -engineCoolRate / 10 * dt;
  engineHeat = Mathf::Clamp(engineHeat, 15.0f, 120.0f);
}

// ---- Gearbox ----

void ZVK_CarControllerV4::GearShiftUp() {
  // Reverse is stored as gear 0 with direction -1, so shifting up from it goes to gear 0 forwards,
  // not to gear 1.
  if (currentGear < static_cast<int>(gears.size()) - 1 && !changingGear) ChangeGear(direction == -1 ? 0 : currentGear + 1);
}

// From gear 0 this passes -1, which selects reverse.
void ZVK_CarControllerV4::GearShiftDown() { ChangeGear(currentGear - 1); }

void ZVK_CarControllerV4::GearShiftTo(int gear) {
  // -1 stands for reverse and is accepted; other values outside the list and the current gear are
  // ignored.
  if (gear < -1 || gear >= static_cast<int>(gears.size()) || gear == currentGear) return;
  ChangeGear(gear);
}

void ZVK_CarControllerV4::ChangeGear(int gear) {
  // A shift needs a running owner (sequences of disabled components are refused).
  if (!isActiveAndEnabled()) return;
  StartSequence(ChangeGearSequence(gear));
}

// Keeps changingGear set during the delay. In that time AutomaticGearbox() starts no further shift
// and AutomaticClutch() presses the clutch in gears above 0. The old gear and direction stay in
// force until the delay ends.
Sequence ZVK_CarControllerV4::ChangeGearSequence(int gear) {
  changingGear = true;
  ZVK_Settings* settings = Settings();
  if (settings->useTelemetry) Log::Info("ZVK", "Shifted to: " + std::to_string(gear));
  if (!settings->gearShiftingClips.empty()) {
    gearShiftingSound = NewAudioSource(settings->audioMixer.get(), *gameObject(), gearSoundPosition,
                                       "Gear Shifting AudioSource", 1, 5, settings->maxGearShiftingSoundVolume,
                                       RandomClip(settings->gearShiftingClips), false, false, true);
    if (!gearShiftingSound->isPlaying()) gearShiftingSound->Play();
  }
  co_await WaitForSeconds(gearShiftingDelay);
  // Reverse uses the first gear's ratio, so currentGear stays a valid index and the sign comes
  // from direction.
  currentGear = gear == -1 ? 0 : gear;
  // NGear gives direction 0, which takes all drive torque away in Wheels().
  direction = NGear ? 0 : (gear == -1 ? -1 : 1);
  changingGear = false;
}

void ZVK_CarControllerV4::AutomaticGearbox() {
  const int count = static_cast<int>(gears.size());
  if (currentGear >= 0 && currentGear < count) {
    // An up-shift needs both road speed and engine speed, so spinning wheels at low speed do not
    // trigger one.
    if (currentGear < count - 1 && !changingGear && direction == 1 &&
        speed >= static_cast<float>(gears[static_cast<size_t>(currentGear)].targetSpeedForNextGear) &&
        engineRPM >= gearShiftUpRPM) {
      ChangeGear(currentGear + 1);
    }
    // Compares with the speed at which the gear below shifts up. If that is 40, the box drops back
    // under 40, but only once the engine is down to gearShiftDownRPM, which keeps it from hunting
    // around 40.
    if (currentGear > 0 && currentGear <= count && !changingGear && direction != -1 &&
        speed < static_cast<float>(gears[static_cast<size_t>(currentGear - 1)].targetSpeedForNextGear) &&
        engineRPM <= gearShiftDownRPM) {
      ChangeGear(currentGear - 1);
    }
  }
  if (AudioSource* reversing = reversingSound.get()) {
    if (direction == -1) {
      if (!reversing->isPlaying()) reversing->Play();
      const float firstTop = gears.empty() ? 0.0f : static_cast<float>(gears[0].maxSpeed);
      // Volume and pitch both follow the share of first gear's top speed: 15 out of 30 gives 0.5.
      // Without a valid top speed they stay at 0.
      const float v = firstTop > 0 ? Mathf::Clamp01(speed / firstTop) : 0.0f;
      reversing->volume = v;
      reversing->pitch = v;
    } else {
      if (reversing->isPlaying()) reversing->Stop();
      reversing->volume = 0;
      reversing->pitch = 0;
    }
  }
}

// Computes the clutch position, 1 being fully pressed. EngineStep() and Wheels() use it to part
// the engine from the wheels.
void ZVK_CarControllerV4::AutomaticClutch() {
  const float dt = Time::fixedDeltaTime();
  float wheelRpmSum = 0;
  for (const Ref<ZVK_WheelCollider>& ref : AllWheelColliders()) {
    ZVK_WheelCollider* w = ref.get();
    if (!w || !w->canPower) continue;
    if (WheelCollider* wc = w->GetWheelCollider()) wheelRpmSum += Mathf::Abs(wc->rpm());
  }
  const float wheelRpmMean = wheelRpmSum / static_cast<float>(std::max(poweredWheels, 1));
  float target;
  if (currentGear != 0) {
    target = changingGear ? 1.0f : 0.0f;
  } else if (launched >= 0.25f) {
    // A first gear authored without an up-shift speed counts as fully engaged.
    const float firstTarget = gears.empty() ? 0.0f : static_cast<float>(gears[0].targetSpeedForNextGear);
    const float engaged = firstTarget > 0 ? wheelRpmMean / firstTarget : 1.0f;
    // Without throttle the clutch stays pressed. With full throttle it goes from clutchInertia to
    // 0 as the wheels speed up: clutchInertia 0.25 and engaged 0.5 give 0.125.
    target = Mathf::Lerp(1, Mathf::Lerp(clutchInertia, 0, engaged), Mathf::Abs(throttleInput));
  } else {
    // The clutch lets go as speed builds: speed 4 gives 0.25. Targets above 1 at very low speed
    // are limited by the final Clamp01.
    target = 1 / speed;
  }
  clutchInput = Mathf::Lerp(clutchInput, target, dt * 20);
  // Set after the smoothing so that it takes effect at once. cutGas comes from RevLimiter(), which
  // sets it from 98.5% of maxEngineRPM, or 6895 out of 7000.
  if (cutGas || handbrakeInput >= 0.1f) clutchInput = 1;
  if (NGear) clutchInput = 1;
  clutchInput = Mathf::Clamp01(clutchInput);
}

// Rebuilds the gear list, dropping any edited values. The speeds are even shares of the current
// maxspeed; TopSpeed() later replaces the top speeds with ones based on the ratios.
void ZVK_CarControllerV4::InitGears() {
  // A negative count becomes an empty list, and the loop with its divisions by n does not run.
  const int n = std::max(totalGears, 0);
  gears.assign(static_cast<size_t>(n), Gear{});
  const std::vector<float> ratios = GearRatios(n);
  for (int i = 0; i < n; ++i) {
    const float ratio = i < static_cast<int>(ratios.size()) ? ratios[static_cast<size_t>(i)] : 0.0f;
    const float fraction = static_cast<float>(i + 1) / static_cast<float>(n);
    const int top = Mathf::FloatToInt32(maxspeed / static_cast<float>(n) * static_cast<float>(i + 1));
    // The up-shift speed is the gear's share of maxspeed scaled by gearShiftingThreshold. With
    // maxspeed 240, six gears and a threshold of 0.75, the third gear has a top speed of 120 and
    // shifts up at 90.
    const int next = Mathf::FloatToInt32(Mathf::Lerp(0, Mathf::Lerp(0, maxspeed, gearShiftingThreshold), fraction));
    gears[static_cast<size_t>(i)].SetGear(ratio, top, next);
  }
}

}  // namespace dj
