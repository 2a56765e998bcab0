// ZVK_CarControllerV4: field declarations, creation/enable/disable/destroy sequences,
// the frame loop with the input stage, the physics-step pipeline order, operations,
// input-manager handlers and the player events. The drivetrain, the assists and the
// authoring tools live in the ZVK_CarControllerV4*.cpp files next to this one.
#include "vehicle/controller/ZVK_CarControllerV4.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/math/Mathf.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "vehicle/controls/ZVK_InputManager.h"
#include "vehicle/scene/ZVK_SceneManager.h"
#include "vehicle/controller/ZVK_Settings.h"
#include "vehicle/controller/ZVK_WheelCollider.h"

namespace dj {

DJ_REGISTER_NESTED_RECORD(ZVK_CarControllerV4, Gear, "ZVK_CarControllerV4.Gear") {
  t.Field("maxRatio", &ZVK_CarControllerV4::Gear::maxRatio);
  t.Field("maxSpeed", &ZVK_CarControllerV4::Gear::maxSpeed);
  t.Field("targetSpeedForNextGear", &ZVK_CarControllerV4::Gear::targetSpeedForNextGear);
}

// The strings are the names by which other code reaches these members, so renaming one here breaks
// callers that use the old name even though everything still compiles.
DJ_REGISTER(ZVK_CarControllerV4) {
  using C = ZVK_CarControllerV4;
  // Control and registry.
  t.Field("canControl", &C::canControl);
  t.State("isGrounded", &C::isGrounded);
  t.Field("overrideBehavior", &C::overrideBehavior);
  t.Field("overrideInputs", &C::overrideInputs);
  t.Field("externalController", &C::externalController);
  t.Field("inputs", &C::inputs);
  // Wheels and body.
  t.Field("FrontLeftWheelTransform", &C::FrontLeftWheelTransform);
  t.Field("FrontRightWheelTransform", &C::FrontRightWheelTransform);
  t.Field("RearLeftWheelTransform", &C::RearLeftWheelTransform);
  t.Field("RearRightWheelTransform", &C::RearRightWheelTransform);
  t.Field("ExtraRearWheelsTransform", &C::ExtraRearWheelsTransform);
  t.Field("FrontLeftWheelCollider", &C::FrontLeftWheelCollider);
  t.Field("FrontRightWheelCollider", &C::FrontRightWheelCollider);
  t.Field("RearLeftWheelCollider", &C::RearLeftWheelCollider);
  t.Field("RearRightWheelCollider", &C::RearRightWheelCollider);
  t.Field("ExtraRearWheelsCollider", &C::ExtraRearWheelsCollider);
  t.Field("overrideAllWheels", &C::overrideAllWheels);
  t.State("poweredWheels", &C::poweredWheels);
  t.Field("COM", &C::COM);
  t.Field("COMAssister", &C::COMAssister);
  t.Field("downForce", &C::downForce);
  t.State("speed", &C::speed);
  t.State("resetTime", &C::resetTime);
  // Steering.
  t.Field("steeringType", &C::steeringType);
  t.Field("steerAngleCurve", &C::steerAngleCurve);
  t.Field("steerAngle", &C::steerAngle);
  t.Field("highspeedsteerAngle", &C::highspeedsteerAngle);
  t.Field("highspeedsteerAngleAtspeed", &C::highspeedsteerAngleAtspeed);
  t.State("orgSteerAngle", &C::orgSteerAngle);
  t.Field("useSteeringLimiter", &C::useSteeringLimiter);
  t.Field("useCounterSteering", &C::useCounterSteering);
  t.Field("useSteeringSensitivity", &C::useSteeringSensitivity);
  t.Field("counterSteeringFactor", &C::counterSteeringFactor);
  t.Field("steeringSensitivityFactor", &C::steeringSensitivityFactor);
  t.Field("SteeringWheel", &C::SteeringWheel);
  t.Field("orgSteeringWheelRot", &C::orgSteeringWheelRot);
  t.Field("steeringWheelRotateAround", &C::steeringWheelRotateAround);
  t.Field("steeringWheelAngleMultiplier", &C::steeringWheelAngleMultiplier);
  t.Field("antiRollFrontHorizontal", &C::antiRollFrontHorizontal);
  t.Field("antiRollRearHorizontal", &C::antiRollRearHorizontal);
  t.Field("antiRollVertical", &C::antiRollVertical);
  // Engine, drivetrain and gearbox.
  t.Field("wheelTypeChoise", &C::wheelTypeChoise);
  t.Field("brakeTorque", &C::brakeTorque);
  t.Field("maxspeed", &C::maxspeed);
  t.Field("limitMaxSpeed", &C::limitMaxSpeed);
  t.Field("limitMaxSpeedAt", &C::limitMaxSpeedAt);
  t.Field("engineTorqueCurve", &C::engineTorqueCurve);
  t.Field("autoGenerateEngineRPMCurve", &C::autoGenerateEngineRPMCurve);
  t.Field("maxEngineTorque", &C::maxEngineTorque);
  t.Field("maxEngineTorqueAtRPM", &C::maxEngineTorqueAtRPM);
  t.Field("minEngineRPM", &C::minEngineRPM);
  t.Field("maxEngineRPM", &C::maxEngineRPM);
  t.State("engineRPM", &C::engineRPM);
  t.State("engineRPMRaw", &C::engineRPMRaw);
  t.Field("engineInertia", &C::engineInertia);
  t.Field("useRevLimiter", &C::useRevLimiter);
  t.Field("useExhaustFlame", &C::useExhaustFlame);
  t.Field("RunEngineAtAwake", &C::RunEngineAtAwake);
  t.State("engineRunning", &C::engineRunning);
  t.State("oldEngineTorque", &C::oldEngineTorque);
  t.State("oldMaxTorqueAtRPM", &C::oldMaxTorqueAtRPM);
  t.State("oldMinEngineRPM", &C::oldMinEngineRPM);
  t.State("oldMaxEngineRPM", &C::oldMaxEngineRPM);
  t.Field("useFuelConsumption", &C::useFuelConsumption);
  t.Field("fuelTankCapacity", &C::fuelTankCapacity);
  t.Field("fuelTank", &C::fuelTank);
  t.Field("fuelConsumptionRate", &C::fuelConsumptionRate);
  t.Field("useEngineHeat", &C::useEngineHeat);
  t.Field("engineHeat", &C::engineHeat);
  t.Field("engineCoolingWaterThreshold", &C::engineCoolingWaterThreshold);
  t.Field("engineHeatRate", &C::engineHeatRate);
  t.Field("engineCoolRate", &C::engineCoolRate);
  t.Field("gears", &C::gears);
  t.Field("totalGears", &C::totalGears);
  t.State("currentGear", &C::currentGear);
  t.State("NGear", &C::NGear);
  t.Field("finalRatio", &C::finalRatio);
  t.Field("gearShiftingDelay", &C::gearShiftingDelay);
  t.Field("gearShiftingThreshold", &C::gearShiftingThreshold);
  t.Field("clutchInertia", &C::clutchInertia);
  t.Field("gearShiftUpRPM", &C::gearShiftUpRPM);
  t.Field("gearShiftDownRPM", &C::gearShiftDownRPM);
  t.State("changingGear", &C::changingGear);
  t.State("direction", &C::direction);
  t.State("canGoReverseNow", &C::canGoReverseNow);
  t.State("launched", &C::launched);
  t.Field("autoReverse", &C::autoReverse);
  t.Field("automaticGear", &C::automaticGear);
  t.Field("semiAutomaticGear", &C::semiAutomaticGear);
  t.Field("automaticClutch", &C::automaticClutch);
  t.State("turboBoost", &C::turboBoost);
  t.Field("useTurbo", &C::useTurbo);
  t.Field("NoS", &C::NoS);
  t.Field("NoSConsumption", &C::NoSConsumption);
  t.Field("NoSRegenerateTime", &C::NoSRegenerateTime);
  t.Field("useNOS", &C::useNOS);
  // Conditioned inputs.
  t.State("throttleInput", &C::throttleInput);
  t.State("brakeInput", &C::brakeInput);
  t.State("steerInput", &C::steerInput);
  t.State("counterSteerInput", &C::counterSteerInput);
  t.State("clutchInput", &C::clutchInput);
  t.State("handbrakeInput", &C::handbrakeInput);
  t.State("boostInput", &C::boostInput);
  t.State("fuelInput", &C::fuelInput);
  t.State("cutGas", &C::cutGas);
  t.State("overridingEngineRPM", &C::overridingEngineRPM);
  // Assists.
  t.Field("ABS", &C::ABS);
  t.Field("TCS", &C::TCS);
  t.Field("ESP", &C::ESP);
  t.Field("steeringHelper", &C::steeringHelper);
  t.Field("tractionHelper", &C::tractionHelper);
  t.Field("angularDragHelper", &C::angularDragHelper);
  t.Field("ABSThreshold", &C::ABSThreshold);
  t.Field("TCSStrength", &C::TCSStrength);
  t.Field("ESPThreshold", &C::ESPThreshold);
  t.Field("ESPStrength", &C::ESPStrength);
  t.Field("steerHelperLinearVelStrength", &C::steerHelperLinearVelStrength);
  t.Field("steerHelperAngularVelStrength", &C::steerHelperAngularVelStrength);
  t.Field("tractionHelperStrength", &C::tractionHelperStrength);
  t.Field("angularDragHelperStrength", &C::angularDragHelperStrength);
  t.State("ABSAct", &C::ABSAct);
  t.State("TCSAct", &C::TCSAct);
  t.State("ESPAct", &C::ESPAct);
  t.Field("ESPBroken", &C::ESPBroken);
  t.State("frontSlip", &C::frontSlip);
  t.State("rearSlip", &C::rearSlip);
  t.State("underSteering", &C::underSteering);
  t.State("overSteering", &C::overSteering);
  t.State("driftMode", &C::driftMode);
  t.State("driftingNow", &C::driftingNow);
  t.State("driftAngle", &C::driftAngle);
  t.State("oldRotation", &C::oldRotation);
  t.State("velocityAngle", &C::velocityAngle);
  t.State("angle", &C::angle);
  t.State("angularVelo", &C::angularVelo);
  // Audio, lights, damage and effects.
  t.Field("audioType", &C::audioType);
  t.Field("autoCreateEngineOffSounds", &C::autoCreateEngineOffSounds);
  t.Field("engineStartClip", &C::engineStartClip);
  t.Field("engineClipHigh", &C::engineClipHigh);
  t.Field("engineClipMed", &C::engineClipMed);
  t.Field("engineClipLow", &C::engineClipLow);
  t.Field("engineClipIdle", &C::engineClipIdle);
  t.Field("engineClipHighOff", &C::engineClipHighOff);
  t.Field("engineClipMedOff", &C::engineClipMedOff);
  t.Field("engineClipLowOff", &C::engineClipLowOff);
  t.Field("engineSoundPosition", &C::engineSoundPosition);
  t.Field("gearSoundPosition", &C::gearSoundPosition);
  t.Field("turboSoundPosition", &C::turboSoundPosition);
  t.Field("exhaustSoundPosition", &C::exhaustSoundPosition);
  t.Field("windSoundPosition", &C::windSoundPosition);
  t.Field("minEngineSoundPitch", &C::minEngineSoundPitch);
  t.Field("maxEngineSoundPitch", &C::maxEngineSoundPitch);
  t.Field("minEngineSoundVolume", &C::minEngineSoundVolume);
  t.Field("maxEngineSoundVolume", &C::maxEngineSoundVolume);
  t.Field("idleEngineSoundVolume", &C::idleEngineSoundVolume);
  t.Field("lowBeamHeadLightsOn", &C::lowBeamHeadLightsOn);
  t.Field("highBeamHeadLightsOn", &C::highBeamHeadLightsOn);
  t.Field("interiorLightsOn", &C::interiorLightsOn);
  t.Field("indicatorsOn", &C::indicatorsOn);
  t.State("indicatorTimer", &C::indicatorTimer);
  t.Field("damage", &C::damage);
  t.Field("useDamage", &C::useDamage);
  t.Field("useCollisionParticles", &C::useCollisionParticles);
  t.Field("useCollisionAudio", &C::useCollisionAudio);
  t.Field("maximumContactSparkle", &C::maximumContactSparkle);
  t.Field("attachedTrailer", &C::attachedTrailer);
  // Operations callable by name (buttons, messages, delayed calls).
  t.Method("SetCanControl", &C::SetCanControl);
  t.Method("SetExternalControl", &C::SetExternalControl);
  t.Method("SetEngine", &C::SetEngine);
  // The cast picks the overload without arguments; the bare name would be ambiguous.
  // DisableOverrideInputs below needs the same.
  t.Method("StartEngine", static_cast<void (C::*)()>(&C::StartEngine));
  t.Method("KillEngine", &C::KillEngine);
  t.Method("KillOrStartEngine", &C::KillOrStartEngine);
  t.Method("Repair", &C::Repair);
  t.Method("DisableOverrideInputs", static_cast<void (C::*)()>(&C::DisableOverrideInputs));
  t.Method("OverrideRPM", &C::OverrideRPM);
  t.Method("DisableOverrideRPM", &C::DisableOverrideRPM);
  t.Method("GearShiftUp", &C::GearShiftUp);
  t.Method("GearShiftDown", &C::GearShiftDown);
  t.Method("GearShiftTo", &C::GearShiftTo);
  t.Method("DetachTrailer", &C::DetachTrailer);
  t.Method("PreviewSmokeParticle", &C::PreviewSmokeParticle);
  t.Method("CheckBehavior", &C::CheckBehavior);
  t.Method("CreateWheelColliders", &C::CreateWheelColliders);
  t.Method("CheckCOMPosition", &C::CheckCOMPosition);
  t.Method("Reset", &C::Reset);
}

ZVK_CarControllerV4::ZVK_CarControllerV4() = default;
ZVK_CarControllerV4::~ZVK_CarControllerV4() = default;

AnimationCurve ZVK_CarControllerV4::DefaultSteerAngleCurve() {
  // Each key holds position, value, incoming slope and outgoing slope: the angle falls from 40 at
  // 0 to 10 at 120 and 7 at 200.
  return AnimationCurve{{0, 40, 0, -0.3f}, {120, 10, -0.115f, -0.1f}, {200, 7, 0, 0}};
}

// ---- Properties ----

const std::vector<Ref<ZVK_WheelCollider>>& ZVK_CarControllerV4::AllWheelColliders() {
  // Filled on first use and then kept, so wheels added later do not appear. A wheel destroyed
  // later leaves an empty reference, which is why the loops over this list test each entry.
  if (allWheelColliders_.empty()) {
    for (ZVK_WheelCollider* w : GetComponentsInChildren<ZVK_WheelCollider>(true)) allWheelColliders_.emplace_back(w);
  }
  return allWheelColliders_;
}

const std::vector<Ref<Component>>& ZVK_CarControllerV4::AllLights() {
  // A vehicle without lights keeps the list empty and so searches again on each call.
  if (allLights_.empty()) {
    // The light component joins with the lights subsystem; found by name so this code
    // does not depend on it.
    if (const TypeInfo* lightType = TypeInfo::Find("ZVK_Light")) {
      std::vector<Component*> found;
      gameObject()->GetComponentsInChildren(*lightType, true, found);
      for (Component* c : found) allLights_.emplace_back(c);
    }
  }
  return allLights_;
}

Rigidbody* ZVK_CarControllerV4::Rigid() {
  // The flag keeps a vehicle without a body from searching on each call, while a reference gone
  // stale starts a new search. Callers must still expect null.
  if (!rigidLooked_ || rigid_.isStale()) {
    rigidLooked_ = true;
    rigid_ = GetComponent<Rigidbody>();
  }
  return rigid_.get();
}

Component* ZVK_CarControllerV4::Customizer() {
  // Looked up once only: a null result is remembered too, so a customizer added after the first
  // call is not found.
  if (!customizerLooked_) {
    customizerLooked_ = true;
    if (const TypeInfo* type = TypeInfo::Find("ZVK_Customizer")) customizer_ = gameObject()->GetComponentInChildren(*type, true);
  }
  return customizer_.get();
}

// This and the getters below read the shared settings on each call, so they need Settings() to
// return an object and follow a clip swapped there.
const std::vector<Ref<AudioClip>>& ZVK_CarControllerV4::GearShiftingClips() const { return Settings()->gearShiftingClips; }
const std::vector<Ref<AudioClip>>& ZVK_CarControllerV4::CrashClips() const { return Settings()->crashClips; }
AudioClip* ZVK_CarControllerV4::ReversingClip() const { return Settings()->reversingClip.get(); }
AudioClip* ZVK_CarControllerV4::WindClip() const { return Settings()->windClip.get(); }
AudioClip* ZVK_CarControllerV4::BrakeClip() const { return Settings()->brakeClip.get(); }
AudioClip* ZVK_CarControllerV4::NOSClip() const { return Settings()->NOSClip.get(); }
AudioClip* ZVK_CarControllerV4::TurboClip() const { return Settings()->turboClip.get(); }
const std::vector<Ref<AudioClip>>& ZVK_CarControllerV4::BlowClip() const { return Settings()->blowoutClip; }
SceneObject* ZVK_CarControllerV4::contactSparkle() const { return Settings()->contactParticles.get(); }
SceneObject* ZVK_CarControllerV4::scratchSparkle() const { return Settings()->scratchParticles.get(); }

// ---- Creation, enable, disable, destroy ----

void ZVK_CarControllerV4::Awake() {
  // The damage part keeps a plain pointer back to its vehicle; it is set before Update() first
  // calls into it.
  damage.carController = this;
  if (Rigidbody* body = Rigid()) body->maxAngularVelocity = Settings()->maxAngularVelocity;
  gearShiftingThreshold = Mathf::Clamp(gearShiftingThreshold, 0.25f, 1.0f);
  // Too large a value falls back to 0.15, not to the limit: 0.5 becomes 0.15 while 0.35 stays. Too
  // small a value is raised to the limit of 0.02.
  if (engineInertia > 0.4f) engineInertia = 0.15f;
  if (engineInertia < 0.02f) engineInertia = 0.02f;
  // FixedUpdate() compares the live engine parameters with these four copies to notice a change
  // and rebuild the torque curve.
  oldEngineTorque = maxEngineTorque;
  oldMaxTorqueAtRPM = maxEngineTorqueAtRPM;
  oldMinEngineRPM = minEngineRPM;
  oldMaxEngineRPM = maxEngineRPM;
  // The wheel models are assigned on the vehicle and handed to the colliders here, replacing
  // whatever model a collider already had.
  if (ZVK_WheelCollider* w = FrontLeftWheelCollider.get()) w->wheelModel = FrontLeftWheelTransform.get();
  if (ZVK_WheelCollider* w = FrontRightWheelCollider.get()) w->wheelModel = FrontRightWheelTransform.get();
  if (ZVK_WheelCollider* w = RearLeftWheelCollider.get()) w->wheelModel = RearLeftWheelTransform.get();
  if (ZVK_WheelCollider* w = RearRightWheelCollider.get()) w->wheelModel = RearRightWheelTransform.get();
  // Extra wheels pair up by index. A collider without a partner in the transform list keeps its
  // own model.
  for (size_t i = 0; i < ExtraRearWheelsCollider.size(); ++i) {
    ZVK_WheelCollider* w = ExtraRearWheelsCollider[i].get();
    if (w && i < ExtraRearWheelsTransform.size()) w->wheelModel = ExtraRearWheelsTransform[i].get();
  }
  // Keeps the authored angle as the reference for the steering rate in Inputs(), which divides the
  // current steerAngle by it.
  orgSteerAngle = steerAngle;
  SceneObject* particles = gameObject()->scene()->CreateObject("All Contact Particles", &transform());
  particles->transform().SetLocalPosition(Vector3::zero());
  particles->transform().SetLocalRotation(Quaternion::identity());
  CreateAudios();
  if (!overrideBehavior) CheckBehavior();
  // Both values must go up together, because Inputs() shuts off an engine whose fuelInput is 0.
  if (RunEngineAtAwake || externalController) {
    engineRunning = true;
    fuelInput = 1;
  }
  if (steerAngleCurve.length() == 0) steerAngleCurve = DefaultSteerAngleCurve();
  // Without a curve the engine would give no torque at all; build it from the four
  // engine parameters as the authoring reset does.
  if (engineTorqueCurve.length() == 0 && autoGenerateEngineRPMCurve) ReCreateEngineTorqueCurve();
  CheckLensflares();
}

// Each enable begins with a clean state: forward, gear 0, pedals and steering at 0, warnings and
// slip cleared. The engine's on or off state is kept, and a running engine starts from its idle
// speed.
void ZVK_CarControllerV4::OnEnable() {
  direction = 1;
  changingGear = driftingNow = ABSAct = TCSAct = ESPAct = cutGas = NGear = underSteering = overSteering = false;
  currentGear = 0;
  driftAngle = oldRotation = angularVelo = velocityAngle = angle = frontSlip = rearSlip = launched = resetTime = 0;
  throttleInput = brakeInput = steerInput = counterSteerInput = clutchInput = handbrakeInput = boostInput = 0;
  if (engineRunning) engineRPM = engineRPMRaw = minEngineRPM;
  StartSequence(PlayerSpawned());
  Subscribe();
}

void ZVK_CarControllerV4::OnDisable() { Unsubscribe(); }

void ZVK_CarControllerV4::OnDestroy() {
  // The subscribed_ flag makes this a no-op when OnDisable() has already done the work.
  Unsubscribe();
  OnZVKPlayerDestroyed.Raise(this);
  damage.Cleanup();
}

Sequence ZVK_CarControllerV4::PlayerSpawned() {
  // Waiting for the end of the frame gives other components time to set externalController, as the
  // AI driver does in its own OnEnable(). Only vehicles without such a driver are announced as the
  // player's.
  co_await WaitForEndOfFrame{};
  if (!externalController) OnZVKPlayerSpawned.Raise(this);
}

void ZVK_CarControllerV4::Subscribe() {
  // The flag keeps a second call from adding each handler twice, which would make one key press
  // toggle a light on and straight off again.
  if (subscribed_) return;
  subscribed_ = true;
  // The handlers hold a plain pointer to this vehicle. Passing it as the owner too is what lets
  // Unsubscribe() remove them, which has to happen before the vehicle goes away.
  ZVK_SceneManager::OnBehaviorChanged.Add([this] { CheckBehavior(); }, this);
  ZVK_InputManager::OnStartStopEngine.Add([this] { ZVK_InputManager_OnStartStopEngine(); }, this);
  ZVK_InputManager::OnLowBeamHeadlights.Add([this] { ZVK_InputManager_OnLowBeamHeadlights(); }, this);
  ZVK_InputManager::OnHighBeamHeadlights.Add([this] { ZVK_InputManager_OnHighBeamHeadlights(); }, this);
  ZVK_InputManager::OnInteriorlights.Add([this] { ZVK_InputManager_OnInteriorLights(); }, this);
  ZVK_InputManager::OnIndicatorLeft.Add([this] { ZVK_InputManager_OnIndicatorLeft(); }, this);
  ZVK_InputManager::OnIndicatorRight.Add([this] { ZVK_InputManager_OnIndicatorRight(); }, this);
  ZVK_InputManager::OnIndicatorHazard.Add([this] { ZVK_InputManager_OnIndicatorHazard(); }, this);
  ZVK_InputManager::OnGearShiftUp.Add([this] { ZVK_InputManager_OnGearShiftUp(); }, this);
  ZVK_InputManager::OnGearShiftDown.Add([this] { ZVK_InputManager_OnGearShiftDown(); }, this);
  ZVK_InputManager::OnNGear.Add([this](bool state) { ZVK_InputManager_OnNGear(state); }, this);
  ZVK_InputManager::OnTrailerDetach.Add([this] { ZVK_InputManager_OnTrailerDetach(); }, this);
}

// Must name the same events as Subscribe(): one left out here would keep calling a vehicle that is
// disabled or destroyed.
void ZVK_CarControllerV4::Unsubscribe() {
  if (!subscribed_) return;
  subscribed_ = false;
  ZVK_SceneManager::OnBehaviorChanged.RemoveAll(this);
  ZVK_InputManager::OnStartStopEngine.RemoveAll(this);
  ZVK_InputManager::OnLowBeamHeadlights.RemoveAll(this);
  ZVK_InputManager::OnHighBeamHeadlights.RemoveAll(this);
  ZVK_InputManager::OnInteriorlights.RemoveAll(this);
  ZVK_InputManager::OnIndicatorLeft.RemoveAll(this);
  ZVK_InputManager::OnIndicatorRight.RemoveAll(this);
  ZVK_InputManager::OnIndicatorHazard.RemoveAll(this);
  ZVK_InputManager::OnGearShiftUp.RemoveAll(this);
  ZVK_InputManager::OnGearShiftDown.RemoveAll(this);
  ZVK_InputManager::OnNGear.RemoveAll(this);
  ZVK_InputManager::OnTrailerDetach.RemoveAll(this);
}

// ---- Frame loop ----

void ZVK_CarControllerV4::Update() {
  const float dt = Time::deltaTime();
  // Runs first so that the steps below, such as the launched ramp, see this frame's inputs.
  Inputs();
  Audio();
  CheckUpsideDown();
  if (useDamage) {
    damage.UpdateRepair();
    damage.UpdateDamage();
  }
  SteeringWheelUpdate();
  indicatorTimer += dt;
  // Climbs with the throttle and falls without it: full throttle takes 1 s from 0 to 1, half
  // throttle 2 s, and release takes 1 s back to 0.
  launched = Mathf::Clamp01(launched + (throttleInput >= 0.1f ? throttleInput * dt : -dt));
  float rl = RearLeftWheelCollider ? RearLeftWheelCollider->wheelSlipAmountSideways : 0.0f;
  float rr = RearRightWheelCollider ? RearRightWheelCollider->wheelSlipAmountSideways : 0.0f;
  // A missing wheel counts as 0 but is still averaged in: one wheel at 0.6 gives 0.3, which is
  // above the 0.25 drift limit. The sign tells the side.
  driftAngle = (rl + rr) * 0.5f;
  driftingNow = Mathf::Abs(driftAngle) > 0.25f;
}

// Turns the raw inputs into the fields the physics step uses. The first half is for player-driven
// vehicles; externally driven ones have their fields filled by their driver and join at the fuel
// check, so the cuts and limits there hold for both.
void ZVK_CarControllerV4::Inputs() {
  const float dt = Time::deltaTime();
  if (canControl) {
    if (!externalController) {
      // With overrideInputs on, inputs keeps what OverrideInputs() stored. Without an input
      // manager it keeps its last values.
      if (!overrideInputs) {
        if (ZVK_InputManager* manager = ZVK_InputManager::Instance()) inputs = manager->inputs;
      }
      // With manual or semi-automatic gears the throttle pedal stays the throttle in reverse as
      // well; only full automatic swaps the pedals.
      const bool manualPedals = !automaticGear || semiAutomaticGear;
      if (manualPedals) {
        throttleInput = (changingGear || cutGas) ? 0.0f : inputs.throttleInput;
        brakeInput = Mathf::Clamp01(inputs.brakeInput);
      } else {
        // In reverse the brake pedal drives and the throttle pedal brakes: with direction -1, a
        // fully pressed brake gives throttleInput 1. Holding the brake thus stops the vehicle and
        // then backs it up.
        const bool forward = direction == 1;
        throttleInput = (changingGear || cutGas) ? 0.0f : Mathf::Clamp01(forward ? inputs.throttleInput : inputs.brakeInput);
        brakeInput = cutGas ? 0.0f : Mathf::Clamp01(forward ? inputs.brakeInput : inputs.throttleInput);
      }
      // The sum can pass 1 or -1; the clamp further down brings it back.
      const float target = inputs.steerInput + counterSteerInput;
      if (useSteeringSensitivity) {
        // A vehicle authored with no steering (orgSteerAngle 0) steers at the slow rate.
        const float ratio = orgSteerAngle != 0 ? steerAngle / orgSteerAngle : 1.0f;
        // The steer moves at a limited rate, faster when steerAngle has dropped below the authored
        // angle: ratio 1 gives 5 units per second, ratio 0.5 gives 7.5, each times the sensitivity
        // factor.
        steerInput = Mathf::MoveTowards(steerInput, target, dt * steeringSensitivityFactor * Mathf::Lerp(10, 5, ratio));
      } else {
        steerInput = target;
      }
      SteeringAssistance();
      handbrakeInput = inputs.handbrakeInput;
      boostInput = inputs.boostInput;
      // With a manual clutch, neutral acts like a fully pressed pedal. An automatic clutch is left
      // to the physics step.
      if (!automaticClutch) clutchInput = NGear ? 1.0f : inputs.clutchInput;
    }
  } else if (!externalController) {
    // A player vehicle without control is parked with its handbrake on. An externally driven one
    // is left alone here, so its driver's last values stay.
    throttleInput = 0;
    brakeInput = 0;
    steerInput = 0;
    handbrakeInput = 1;
    boostInput = 0;
  }

  // For every vehicle, externally controlled ones included.
  if (fuelInput <= 0) {
    throttleInput = 0;
    // An engine without fuel input stops here, in the same frame in which fuelInput fell to 0.
    engineRunning = false;
  }
  // Repeated from above because the values of an external driver have not passed that check.
  if (changingGear || cutGas) throttleInput = 0;
  // Boost needs at least 5 of NoS and three quarters of throttle. It comes after the throttle
  // cuts, so a gear change also ends the boost.
  if (!useNOS || NoS < 5 || throttleInput < 0.75f) boostInput = 0;
  throttleInput = Mathf::Clamp01(throttleInput);
  boostInput = Mathf::Clamp01(boostInput);
  brakeInput = Mathf::Clamp01(brakeInput);
  handbrakeInput = Mathf::Clamp01(handbrakeInput);
  steerInput = Mathf::Clamp(steerInput, -1.0f, 1.0f);

  const float localForward = LocalForwardVelocity();
  // Without autoReverse the brake has to be let go below 5 km/h before reverse is allowed. Braking
  // from speed clears the permission, and it stays cleared at standstill while the pedal is held;
  // release it, press again, and the shift below can happen.
  if (autoReverse || (brakeInput < 0.5f && speed < 5)) {
    canGoReverseNow = true;
  } else if (brakeInput > 0 && localForward > 1) {
    canGoReverseNow = false;
  }

  // Not checking changingGear would start another shift on each frame while one is still under
  // way.
  if (automaticGear && !semiAutomaticGear && !changingGear) {
    // Shifts into reverse on a firm brake once forward speed is below 1 m/s.
    if (brakeInput > 0.9f && localForward < 1 && canGoReverseNow && direction != -1) {
      ChangeGear(-1);
    } else if (throttleInput < 0.1f && localForward > -1 && direction == -1) {
      // The pedals are already swapped in reverse, so a low throttleInput means the driver has let
      // go of the brake pedal. The vehicle must also be rolling back slower than 1 m/s before it
      // returns to gear 0.
      ChangeGear(0);
    }
  }
}

float ZVK_CarControllerV4::LocalForwardVelocity() {
  Rigidbody* body = Rigid();
  if (!body) return 0;
  // In m/s along the vehicle's nose and negative when rolling backwards, unlike speed, which is in
  // km/h and has no sign.
  return transform().InverseTransformDirection(body->velocity()).z;
}

// ---- Physics step ----

void ZVK_CarControllerV4::FixedUpdate() {
  Rigidbody* body = Rigid();
  // TopSpeed() and COMAssisterStep() run before speed is renewed, so during them it still holds
  // the last step's value.
  TopSpeed();
  COMAssisterStep();
  // Converts m/s to km/h: 10 m/s is 36. Being the length of the whole velocity, it includes
  // sliding and falling; without a body it is 0.
  speed = body ? body->velocity().magnitude() * 3.6f : 0.0f;

  // -1 means that no value has been recorded yet. Recording the current one here keeps the
  // comparison below from taking it for a change.
  if (oldEngineTorque == -1) oldEngineTorque = maxEngineTorque;
  if (oldMaxTorqueAtRPM == -1) oldMaxTorqueAtRPM = maxEngineTorqueAtRPM;
  if (oldMinEngineRPM == -1) oldMinEngineRPM = minEngineRPM;
  if (oldMaxEngineRPM == -1) oldMaxEngineRPM = maxEngineRPM;
  // Rebuilds the curve when one of the four engine parameters differs from its recorded copy. With
  // autoGenerateEngineRPMCurve off, a hand-made curve is left alone.
  if (autoGenerateEngineRPMCurve &&
      (maxEngineTorque != oldEngineTorque || maxEngineTorqueAtRPM != oldMaxTorqueAtRPM ||
       minEngineRPM != oldMinEngineRPM || maxEngineRPM != oldMaxEngineRPM)) {
    ReCreateEngineTorqueCurve();
  }

  // An empty gear list is filled here, ahead of the engine, wheel and gearbox steps.
  if (gears.empty()) {
    Log::Warning("ZVK", "Gear can not be 0! Recreating gears...");
    InitGears();
  }

  // Counted anew on each step, so a canPower switched while driving takes effect at once. It
  // precedes EngineStep() and Wheels(), which then find the current number.
  poweredWheels = 0;
  for (const Ref<ZVK_WheelCollider>& ref : AllWheelColliders())
    if (ZVK_WheelCollider* w = ref.get(); w && w->canPower) ++poweredWheels;

  EngineStep();
  SetSteeringAngle();
  Wheels();
  // Without control the automatic clutch and gearbox rest, while the engine and wheel steps above
  // go on, so a parked vehicle still gets its brakes.
  if (canControl) {
    if (automaticClutch) AutomaticClutch();
    if (automaticGear) AutomaticGearbox();
  }
  AntiRollBars();

  isGrounded = false;
  // One wheel touching the ground is enough, so the search ends at the first. Wheels that are gone
  // or have no physics collider are passed over.
  for (const Ref<ZVK_WheelCollider>& ref : AllWheelColliders()) {
    ZVK_WheelCollider* w = ref.get();
    if (!w) continue;
    if (WheelCollider* wc = w->GetWheelCollider(); wc && wc->isGrounded()) {
      isGrounded = true;
      break;
    }
  }

  // Each optional system runs only while its switch is on; turning one off leaves its last values
  // standing, except for ESP below.
  if (useRevLimiter) RevLimiter();
  if (useTurbo) Turbo();
  if (useNOS) NOS();
  if (useFuelConsumption) Fuel();
  if (useEngineHeat) EngineHeat();

  if (steeringHelper) SteerHelper();
  if (tractionHelper) TractionHelper();
  if (angularDragHelper) AngularDragHelper();
  if (ESP) {
    ESPCheck();
  } else {
    // Clearing these when ESP is off keeps the last step's warnings and slip from staying visible
    // to whatever reads them.
    ESPAct = underSteering = overSteering = false;
    frontSlip = rearSlip = 0;
  }
  BehaviorTorque();
  DownForce();
}

// ---- Operations ----

void ZVK_CarControllerV4::SetEngine(bool state) {
  // Switching on goes through the delayed start with its sound; switching off takes effect at
  // once.
  if (state) {
    StartEngine();
  } else {
    fuelInput = 0;
    engineRunning = false;
  }
}

void ZVK_CarControllerV4::StartEngine() {
  // A running engine is not started twice, and a disabled or inactive vehicle ignores the request.
  if (engineRunning || !isActiveAndEnabled()) return;
  StartSequence(StartEngineDelayed());
}

void ZVK_CarControllerV4::StartEngine(bool instantStart) {
  if (instantStart) {
    // Skips the sound, the delay and the check for an enabled vehicle that StartEngine() makes.
    fuelInput = 1;
    engineRunning = true;
  } else {
    StartEngine();
  }
}

Sequence ZVK_CarControllerV4::StartEngineDelayed() {
  if (engineRunning) co_return;
  // The start sound plays first and the engine comes on a second later; until then engineRunning
  // stays false.
  NewAudioSource(Settings()->audioMixer.get(), *gameObject(), engineSoundPosition, "Engine Start AudioSource", 1, 10, 1,
                 engineStartClip.get(), false, true, true);
  co_await WaitForSeconds(1);
  // No wait lies between these two lines, so no frame sees a running engine with fuelInput 0,
  // which Inputs() would switch off again.
  engineRunning = true;
  fuelInput = 1;
}

void ZVK_CarControllerV4::KillEngine() {
  // Both must go down: with fuelInput left at 1, the fuel would count as open on a dead engine.
  fuelInput = 0;
  engineRunning = false;
}

void ZVK_CarControllerV4::KillOrStartEngine() {
  if (engineRunning) KillEngine();
  else StartEngine();
}

// Only leaves a request; the damage part is run from Update(), and there only while useDamage is
// on.
void ZVK_CarControllerV4::Repair() { damage.repairNow = true; }

// The given inputs stay in force until the next call or until DisableOverrideInputs(), since
// Inputs() stops copying from the manager.
void ZVK_CarControllerV4::OverrideInputs(const ZVK_Inputs& newInputs) {
  overrideInputs = true;
  inputs = newInputs;
}

void ZVK_CarControllerV4::OverrideInputs(const ZVK_Inputs& newInputs, bool enableExternalController) {
  OverrideInputs(newInputs);
  // With true, Inputs() no longer reads inputs at all; the caller then has to write throttleInput,
  // steerInput and the rest directly.
  externalController = enableExternalController;
}

void ZVK_CarControllerV4::DisableOverrideInputs() { overrideInputs = false; }

void ZVK_CarControllerV4::DisableOverrideInputs(bool disableExternalController) {
  overrideInputs = false;
  // The argument is inverted: true ends external control, while false does not leave it as it was
  // but turns it on.
  externalController = !disableExternalController;
}

// Sets both the shown and the raw engine speed so that they do not differ, then raises a flag that
// stays up until DisableOverrideRPM().
void ZVK_CarControllerV4::OverrideRPM(float targetRPM) {
  engineRPM = engineRPMRaw = targetRPM;
  overridingEngineRPM = true;
}

void ZVK_CarControllerV4::DisableOverrideRPM() { overridingEngineRPM = false; }

void ZVK_CarControllerV4::DetachTrailer() {
  // Called by name, so this code needs no knowledge of the trailer's type. With nothing attached
  // it does nothing.
  if (Component* trailer = attachedTrailer.get()) TypeInfo::InvokeMethod(trailer, "DetachTrailer", {});
}

// With true the body stands still while the vehicle still takes inputs. Passing false frees the
// body but also takes control away, so a caller who wants to drive on must set canControl again.
void ZVK_CarControllerV4::PreviewSmokeParticle(bool state) {
  canControl = state;
  if (Rigidbody* body = Rigid()) body->isKinematic = state;
}

void ZVK_CarControllerV4::CheckBehavior() {
  // A vehicle with its own tuning keeps it, also when the selected behavior changes during play.
  // With no behavior selected, the current values stay.
  if (overrideBehavior) return;
  if (!Settings()->selectedBehaviorType()) return;
  SetBehavior(*this);
}

// ---- Input-manager handlers ----

namespace {
// Asking for the active state turns it off; any other request replaces it: Left then Left gives
// Off, Right then Left gives Left.
ZVK_CarControllerV4::IndicatorsOn Toggle(ZVK_CarControllerV4::IndicatorsOn current, ZVK_CarControllerV4::IndicatorsOn wanted) {
  return current == wanted ? ZVK_CarControllerV4::IndicatorsOn::Off : wanted;
}
}  // namespace

// The events reach all subscribed vehicles, parked and AI-driven ones included. This returns from
// the handler for those, so a key press acts on vehicles under player control only.
#define ZVK_HANDLER_GUARD \
  if (!canControl || externalController) return

void ZVK_CarControllerV4::ZVK_InputManager_OnStartStopEngine() { ZVK_HANDLER_GUARD; KillOrStartEngine(); }
void ZVK_CarControllerV4::ZVK_InputManager_OnLowBeamHeadlights() { ZVK_HANDLER_GUARD; lowBeamHeadLightsOn = !lowBeamHeadLightsOn; }
void ZVK_CarControllerV4::ZVK_InputManager_OnHighBeamHeadlights() { ZVK_HANDLER_GUARD; highBeamHeadLightsOn = !highBeamHeadLightsOn; }
void ZVK_CarControllerV4::ZVK_InputManager_OnInteriorLights() { ZVK_HANDLER_GUARD; interiorLightsOn = !interiorLightsOn; }
void ZVK_CarControllerV4::ZVK_InputManager_OnIndicatorLeft() { ZVK_HANDLER_GUARD; indicatorsOn = Toggle(indicatorsOn, IndicatorsOn::Left); }
void ZVK_CarControllerV4::ZVK_InputManager_OnIndicatorRight() { ZVK_HANDLER_GUARD; indicatorsOn = Toggle(indicatorsOn, IndicatorsOn::Right); }
// Hazard is one more state of the same field, so it replaces a left or right signal, and switching
// it off does not bring that signal back.
void ZVK_CarControllerV4::ZVK_InputManager_OnIndicatorHazard() { ZVK_HANDLER_GUARD; indicatorsOn = Toggle(indicatorsOn, IndicatorsOn::All); }
void ZVK_CarControllerV4::ZVK_InputManager_OnGearShiftUp() { ZVK_HANDLER_GUARD; GearShiftUp(); }
void ZVK_CarControllerV4::ZVK_InputManager_OnGearShiftDown() { ZVK_HANDLER_GUARD; GearShiftDown(); }
// Takes over the state it is given instead of toggling, so neutral lasts until the event arrives
// with false.
void ZVK_CarControllerV4::ZVK_InputManager_OnNGear(bool state) { ZVK_HANDLER_GUARD; NGear = state; }
void ZVK_CarControllerV4::ZVK_InputManager_OnTrailerDetach() { ZVK_HANDLER_GUARD; DetachTrailer(); }

#undef ZVK_HANDLER_GUARD

}  // namespace dj
