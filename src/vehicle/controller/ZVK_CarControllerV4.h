// ZVK_CarControllerV4: the controller on the root of every drivable vehicle. It owns the
// conditioned driver inputs, speed, engine, gearbox, steering and assist state, runs the
// input stage each frame and the drivetrain pipeline each physics step, and hands motor
// torque, brake torque and steering to its ZVK_WheelCollider components.
//
// Units: speeds km/h, engine and wheel speeds rev/min, angles degrees, torques N·m.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/EnumNames.h"
#include "platform/core/Handle.h"
#include "platform/core/math/AnimationCurve.h"
#include "platform/core/math/Quaternion.h"
#include "platform/core/math/Vector.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "vehicle/controller/ZVK_Core.h"
#include "vehicle/controller/ZVK_Damage.h"
#include "vehicle/controls/ZVK_Inputs.h"

namespace dj {

class ParticleSystem;
class Rigidbody;
class ZVK_WheelCollider;

class ZVK_CarControllerV4 : public ZVK_Core {
  DJ_TYPE(ZVK_CarControllerV4, ZVK_Core)
 public:
  enum class WheelType { FWD, RWD, AWD, BIASED };
  enum class SteeringType { Curve, Simple, Constant };
  enum class COMAssisterTypes { Off, Slight, Medium, Opposite };
  enum class AudioType { OneSource, TwoSource, ThreeSource, Off };
  enum class IndicatorsOn { Off, Right, Left, All };
  enum class SteeringWheelRotateAround { XAxis, YAxis, ZAxis };

  /// One forward gear. Gears are indexed from 0; reverse is gear 0 with direction -1.
  struct Gear {
    static const TypeInfo& StaticType();
    float maxRatio = 0;              ///< gear ratio
    int maxSpeed = 0;                ///< km/h reachable in this gear (recomputed every step)
    int targetSpeedForNextGear = 0;  ///< km/h from which the automatic gearbox shifts up
    void SetGear(float ratio, int speed, int targetSpeed) {
      maxRatio = ratio;
      maxSpeed = speed;
      targetSpeedForNextGear = targetSpeed;
    }
  };

  ZVK_CarControllerV4();
  ~ZVK_CarControllerV4() override;

  // ---- Control and registry ----
  bool canControl = true;
  bool isGrounded = false;  // state
  bool overrideBehavior = false;
  bool overrideInputs = false;
  bool externalController = false;
  ZVK_Inputs inputs;

  // ---- Wheels and body ----
  Ref<SceneObject> FrontLeftWheelTransform, FrontRightWheelTransform, RearLeftWheelTransform, RearRightWheelTransform;
  std::vector<Ref<SceneObject>> ExtraRearWheelsTransform;
  Ref<ZVK_WheelCollider> FrontLeftWheelCollider, FrontRightWheelCollider, RearLeftWheelCollider, RearRightWheelCollider;
  std::vector<Ref<ZVK_WheelCollider>> ExtraRearWheelsCollider;
  bool overrideAllWheels = false;
  int poweredWheels = 0;  // state
  Ref<SceneObject> COM;
  COMAssisterTypes COMAssister = COMAssisterTypes::Off;
  float downForce = 25;
  float speed = 0;      // state, km/h
  float resetTime = 0;  // state, s upside down

  // ---- Steering ----
  SteeringType steeringType = SteeringType::Curve;
  AnimationCurve steerAngleCurve = DefaultSteerAngleCurve();  ///< degrees by km/h
  float steerAngle = 40;
  float highspeedsteerAngle = 5;
  float highspeedsteerAngleAtspeed = 120;  // km/h
  float orgSteerAngle = 0;                 // state
  bool useSteeringLimiter = true;
  bool useCounterSteering = true;
  bool useSteeringSensitivity = true;
  float counterSteeringFactor = 0.5f;
  float steeringSensitivityFactor = 1;
  Ref<SceneObject> SteeringWheel;
  Quaternion orgSteeringWheelRot = Quaternion::identity();
  SteeringWheelRotateAround steeringWheelRotateAround = SteeringWheelRotateAround::ZAxis;
  float steeringWheelAngleMultiplier = 11;
  float antiRollFrontHorizontal = 1000, antiRollRearHorizontal = 1000;
  float antiRollVertical = 0;

  // ---- Engine, drivetrain and gearbox ----
  WheelType wheelTypeChoise = WheelType::RWD;
  float brakeTorque = 2000;  // N·m per wheel at full brake
  float maxspeed = 240;      // km/h, recomputed every step
  bool limitMaxSpeed = false;
  float limitMaxSpeedAt = 400;
  AnimationCurve engineTorqueCurve;  ///< N·m by rev/min
  bool autoGenerateEngineRPMCurve = true;
  float maxEngineTorque = 300;
  float maxEngineTorqueAtRPM = 5500;
  float minEngineRPM = 800, maxEngineRPM = 7000;
  float engineRPM = 0;     // state
  float engineRPMRaw = 0;  // state
  float engineInertia = 0.15f;
  bool useRevLimiter = true;
  bool useExhaustFlame = true;
  bool RunEngineAtAwake = true;
  bool engineRunning = false;  // state
  float oldEngineTorque = -1, oldMaxTorqueAtRPM = -1, oldMinEngineRPM = -1, oldMaxEngineRPM = -1;
  bool useFuelConsumption = false;
  float fuelTankCapacity = 62, fuelTank = 62;  // litres
  float fuelConsumptionRate = 0.1f;
  bool useEngineHeat = false;
  float engineHeat = 15;  // °C
  float engineCoolingWaterThreshold = 90, engineHeatRate = 1, engineCoolRate = 1;
  std::vector<Gear> gears;
  int totalGears = 6;
  int currentGear = 0;  // state
  bool NGear = false;   // state
  float finalRatio = 3.23f;
  float gearShiftingDelay = 0.35f;  // s
  float gearShiftingThreshold = 0.75f;
  float clutchInertia = 0.25f;
  float gearShiftUpRPM = 6500, gearShiftDownRPM = 3500;
  bool changingGear = false;  // state
  int direction = 1;          ///< 1 forward, -1 reverse, 0 neutral
  bool canGoReverseNow = false;  // state
  float launched = 0;            // state, 0..1
  bool autoReverse = true;
  bool automaticGear = true;
  bool semiAutomaticGear = false;
  bool automaticClutch = true;
  float turboBoost = 0;  // state, 0..30
  bool useTurbo = false;
  float NoS = 100;  // percent
  float NoSConsumption = 25, NoSRegenerateTime = 10;
  bool useNOS = false;

  // ---- Conditioned inputs and driver state ----
  float throttleInput = 0, brakeInput = 0, steerInput = 0, counterSteerInput = 0;
  float clutchInput = 0, handbrakeInput = 0, boostInput = 0, fuelInput = 0;
  bool cutGas = false;
  bool overridingEngineRPM = false;

  // ---- Assists ----
  bool ABS = true, TCS = true, ESP = true;
  bool steeringHelper = true, tractionHelper = true, angularDragHelper = false;
  float ABSThreshold = 0.35f, TCSStrength = 0.5f, ESPThreshold = 0.5f, ESPStrength = 0.25f;
  float steerHelperLinearVelStrength = 0.1f, steerHelperAngularVelStrength = 0.1f;
  float tractionHelperStrength = 0.1f, angularDragHelperStrength = 0.1f;
  bool ABSAct = false, TCSAct = false, ESPAct = false;  // state
  bool ESPBroken = false;
  float frontSlip = 0, rearSlip = 0;           // state
  bool underSteering = false, overSteering = false;  // state
  bool driftMode = false;                       // state
  bool driftingNow = false;                     // state
  float driftAngle = 0;                         // state
  float oldRotation = 0, velocityAngle = 0, angle = 0, angularVelo = 0;  // state

  // ---- Audio, lights, damage and effects ----
  AudioType audioType = AudioType::OneSource;
  bool autoCreateEngineOffSounds = true;
  Ref<AudioClip> engineStartClip, engineClipHigh, engineClipMed, engineClipLow, engineClipIdle;
  Ref<AudioClip> engineClipHighOff, engineClipMedOff, engineClipLowOff;
  Vector3 engineSoundPosition{0, 0, 1.5f}, gearSoundPosition{0, -0.5f, 0.5f}, turboSoundPosition{0, 0, 1.5f};
  Vector3 exhaustSoundPosition{0, -0.5f, -2}, windSoundPosition{0, 0, 2};
  float minEngineSoundPitch = 0.75f, maxEngineSoundPitch = 1.75f;
  float minEngineSoundVolume = 0.05f, maxEngineSoundVolume = 0.85f, idleEngineSoundVolume = 0.85f;
  // Sources made at creation or on first use (not saved).
  Ref<AudioSource> engineSoundHigh, engineSoundMed, engineSoundLow, engineSoundIdle;
  Ref<AudioSource> engineSoundHighOff, engineSoundMedOff, engineSoundLowOff;
  Ref<AudioSource> reversingSound, windSound, brakeSound, NOSSound, turboSound, blowSound, gearShiftingSound, crashSound;
  bool lowBeamHeadLightsOn = false, highBeamHeadLightsOn = false, interiorLightsOn = false;
  IndicatorsOn indicatorsOn = IndicatorsOn::Off;
  float indicatorTimer = 0;  // s
  ZVK_Damage damage;
  bool useDamage = true, useCollisionParticles = true, useCollisionAudio = true;
  int maximumContactSparkle = 5;
  /// Impact and scratch spark systems under "All Contact Particles", made on the first
  /// qualifying contact and reused.
  std::vector<Ref<ParticleSystem>> contactSparkeList, scratchSparkeList;
  Ref<Component> attachedTrailer;  ///< the coupled truck trailer, if any

  // ---- Events (shared by all vehicles) ----
  /// At the end of the frame in which a controller was enabled, unless externally controlled.
  static inline StaticEvent<ZVK_CarControllerV4*> OnZVKPlayerSpawned;
  static inline StaticEvent<ZVK_CarControllerV4*> OnZVKPlayerDestroyed;
  /// Contact begin with a point and relative speed ≥ 5 m/s, for the active player vehicle only.
  static inline StaticEvent<ZVK_CarControllerV4*, const Collision&> OnZVKPlayerCollision;

  // ---- Properties ----
  /// Every ZVK_WheelCollider under the vehicle, inactive ones included; cached on first
  /// use and refilled whenever empty. Destroyed wheels read as null entries.
  const std::vector<Ref<ZVK_WheelCollider>>& AllWheelColliders();
  /// The package light components under the vehicle (cached like AllWheelColliders).
  const std::vector<Ref<Component>>& AllLights();
  /// The vehicle's rigid body, looked up once.
  Rigidbody* Rigid();
  /// The vehicle's customiser component, looked up once (null while there is none).
  Component* Customizer();
  const std::vector<Ref<AudioClip>>& GearShiftingClips() const;
  const std::vector<Ref<AudioClip>>& CrashClips() const;
  AudioClip* ReversingClip() const;
  AudioClip* WindClip() const;
  AudioClip* BrakeClip() const;
  AudioClip* NOSClip() const;
  AudioClip* TurboClip() const;
  const std::vector<Ref<AudioClip>>& BlowClip() const;
  SceneObject* contactSparkle() const;
  SceneObject* scratchSparkle() const;

  // ---- Operations ----
  void SetCanControl(bool state) { canControl = state; }
  void SetExternalControl(bool state) { externalController = state; }
  void SetEngine(bool state);
  /// Starts the one-second engine-start sequence unless the engine already runs.
  void StartEngine();
  /// True: running at once; false: as StartEngine().
  void StartEngine(bool instantStart);
  void KillEngine();
  void KillOrStartEngine();
  /// Asks the damage record to repair.
  void Repair();
  void OverrideInputs(const ZVK_Inputs& newInputs);
  void OverrideInputs(const ZVK_Inputs& newInputs, bool enableExternalController);
  void DisableOverrideInputs();
  void DisableOverrideInputs(bool disableExternalController);
  /// Imposes the engine speed (rev/min); the engine step then does nothing.
  void OverrideRPM(float targetRPM);
  void DisableOverrideRPM();
  void GearShiftUp();
  void GearShiftDown();
  /// -1 (reverse) .. gears-1; other values and the current gear are ignored.
  void GearShiftTo(int gear);
  /// Starts the shift sequence to `gear` (-1 reverse).
  void ChangeGear(int gear);
  /// Rebuilds `gears` from `totalGears` and the built-in ratio tables.
  void InitGears();
  /// Rebuilds the torque curve from the four engine parameters and refreshes the copies.
  void ReCreateEngineTorqueCurve();
  void DetachTrailer();
  /// Customisation preview: canControl = state; body kinematic while true.
  void PreviewSmokeParticle(bool state);
  /// Applies the selected behaviour preset unless overrideBehavior is set.
  void CheckBehavior();

  // Authoring tools (also used by tools/vehicletool).
  /// Builds "Wheel Colliders" children with wheel colliders from the four corner models
  /// (and the extras); logs an error and does nothing when a corner model is missing.
  void CreateWheelColliders();
  /// Places COM at the bounds centre, lowered by 2/5 of the half height and moved
  /// forward by 2/35 of the half length.
  void CheckCOMPosition();
  /// Restores rigid-body and curve defaults and a fresh "COM" child.
  void Reset();

  /// The three-key steer-angle curve every controller starts with.
  static AnimationCurve DefaultSteerAngleCurve();
  /// Ratios of the built-in gearbox of `count` gears (first gear first); empty above 8.
  static std::vector<float> GearRatios(int count);

  // Input-manager handlers (act only while canControl and not externalController).
  void ZVK_InputManager_OnStartStopEngine();
  void ZVK_InputManager_OnLowBeamHeadlights();
  void ZVK_InputManager_OnHighBeamHeadlights();
  void ZVK_InputManager_OnInteriorLights();
  void ZVK_InputManager_OnIndicatorLeft();
  void ZVK_InputManager_OnIndicatorRight();
  void ZVK_InputManager_OnIndicatorHazard();
  void ZVK_InputManager_OnGearShiftUp();
  void ZVK_InputManager_OnGearShiftDown();
  void ZVK_InputManager_OnNGear(bool state);
  void ZVK_InputManager_OnTrailerDetach();

  // Lifecycle.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const Collision& collision) override;
  void OnCollisionStay(const Collision& collision) override;
  void OnCollisionExit(const Collision& collision) override;

  // Pipeline stages, public so tests and tools can run one in isolation.
  void Inputs();
  void SteeringAssistance();
  void TopSpeed();
  void EngineStep();
  void Wheels();
  void AutomaticClutch();
  void AutomaticGearbox();
  void SetSteeringAngle();
  void COMAssisterStep();
  void AntiRollBars();
  void RevLimiter();
  void Turbo();
  void NOS();
  void Fuel();
  void EngineHeat();
  void SteerHelper();
  void TractionHelper();
  void AngularDragHelper();
  void ESPCheck();
  void BehaviorTorque();
  void DownForce();

  /// Local forward velocity of the body in m/s (0 without a body).
  float LocalForwardVelocity();

 private:
  Sequence StartEngineDelayed();
  Sequence PlayerSpawned();
  Sequence ChangeGearSequence(int gear);
  void Subscribe();
  void Unsubscribe();
  // Sounds, steering-wheel model and lens flares (effects/audio/), upside-down reset
  // (effects/collision/).
  void CreateAudios();
  void Audio();
  void SteeringWheelUpdate();
  void CheckUpsideDown();
  void CheckLensflares();
  /// Makes `maximumContactSparkle` copies of `prefab` under "All Contact Particles".
  void CreateSparks(SceneObject& prefab, std::vector<Ref<ParticleSystem>>& list);

  std::vector<Ref<ZVK_WheelCollider>> allWheelColliders_;
  std::vector<Ref<Component>> allLights_;
  Ref<Rigidbody> rigid_;
  bool rigidLooked_ = false;
  Ref<Component> customizer_;
  bool customizerLooked_ = false;
  // Steer-helper marker rotations (kept as plain state instead of marker objects).
  Quaternion steeringDirection_ = Quaternion::identity();
  Quaternion velocityDirection_ = Quaternion::identity();
  bool markersCreated_ = false;
  bool subscribed_ = false;
};

DJ_ENUM(ZVK_CarControllerV4::WheelType, "FWD", "RWD", "AWD", "BIASED");
DJ_ENUM(ZVK_CarControllerV4::SteeringType, "Curve", "Simple", "Constant");
DJ_ENUM(ZVK_CarControllerV4::COMAssisterTypes, "Off", "Slight", "Medium", "Opposite");
DJ_ENUM(ZVK_CarControllerV4::AudioType, "OneSource", "TwoSource", "ThreeSource", "Off");
DJ_ENUM(ZVK_CarControllerV4::IndicatorsOn, "Off", "Right", "Left", "All");
DJ_ENUM(ZVK_CarControllerV4::SteeringWheelRotateAround, "XAxis", "YAxis", "ZAxis");

}  // namespace dj
