// ZVK_Settings: the vehicle package's global settings asset ("ZVK Assets/ZVK_Settings"):
// timing, mobile controls, layers, effect templates, sounds and the behaviour presets.
// Loaded once on first use and shared; selecting a preset changes it for every vehicle.
#pragma once

#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixerGroup.h"
#include "platform/core/Asset.h"
#include "platform/core/EnumNames.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeInfo.h"
#include "platform/core/math/AnimationCurve.h"
#include "vehicle/controller/ZVK_CarControllerV4.h"

namespace dj {

class PhysicMaterial;
class Material;

class ZVK_Settings : public Asset {
  DJ_TYPE(ZVK_Settings, Asset)
 public:
  static constexpr const char* kPath = "ZVK Assets/ZVK_Settings";

  enum class Units { KMH, MPH };
  enum class UIType { UI, NGUI, None };
  enum class MobileController { TouchScreen, Gyro, SteeringWheel, Joystick };

  /// One driving character: assist switches, steering model and curve, centre-of-mass
  /// assist, tyre friction curves and the ranges the vehicle's tuning is clamped into.
  struct BehaviorType {
    static const TypeInfo& StaticType();
    std::string behaviorName = "New Behavior";
    bool steeringHelper = true;
    bool tractionHelper = true;
    bool angularDragHelper = false;
    bool counterSteering = true;
    bool limitSteering = true;
    bool steeringSensitivity = true;
    bool ABS = false;
    bool ESP = false;
    bool TCS = false;
    bool applyExternalWheelFrictions = false;  ///< wheels use the drift frictions
    bool applyRelativeTorque = false;          ///< yaw torque from the raw steering input
    ZVK_CarControllerV4::SteeringType steeringType = ZVK_CarControllerV4::SteeringType::Curve;
    /// Steer angle (degrees) by speed (km/h); used when steeringType is Curve.
    AnimationCurve steeringCurve{{0, 40, 0, 0}, {50, 20, 0, 0}, {100, 11, 0, 0}, {150, 6, 0, 0}, {200, 5, 0, 0}};
    ZVK_CarControllerV4::COMAssisterTypes comAssister = ZVK_CarControllerV4::COMAssisterTypes::Off;
    float highSpeedSteerAngleMinimum = 20, highSpeedSteerAngleMaximum = 40;                  // degrees
    float highSpeedSteerAngleAtspeedMinimum = 100, highSpeedSteerAngleAtspeedMaximum = 200;  // km/h
    float counterSteeringMinimum = 0.1f, counterSteeringMaximum = 1;
    float steeringSensitivityMinimum = 0.5f, steeringSensitivityMaximum = 1;
    float steerHelperAngularVelStrengthMinimum = 0.1f, steerHelperAngularVelStrengthMaximum = 1;
    float steerHelperLinearVelStrengthMinimum = 0.1f, steerHelperLinearVelStrengthMaximum = 1;
    float tractionHelperStrengthMinimum = 0.1f, tractionHelperStrengthMaximum = 1;
    float antiRollFrontHorizontalMinimum = 1000, antiRollRearHorizontalMinimum = 1000;
    float gearShiftingDelayMaximum = 0.15f;  // s
    float angularDrag = 0.1f;
    float angularDragHelperMinimum = 0.1f, angularDragHelperMaximum = 1;
    float forwardExtremumSlip = 0.4f, forwardExtremumValue = 1, forwardAsymptoteSlip = 0.8f, forwardAsymptoteValue = 0.5f;
    float sidewaysExtremumSlip = 0.2f, sidewaysExtremumValue = 1, sidewaysAsymptoteSlip = 0.5f, sidewaysAsymptoteValue = 0.75f;
  };

  int behaviorSelectedIndex = 0;
  /// A preset is in force (see selectedBehaviorType).
  bool overrideBehavior = true;
  bool overrideFPS = true;
  int maxFPS = 60;
  bool overrideFixedTimeStep = true;
  float fixedTimeStep = 0.02f;      // s
  float maxAngularVelocity = 6;     // rad/s, every vehicle body
  bool useShortcuts = false;
  bool useFixedWheelColliders = true;  ///< wheel collider mass = body mass / 25
  bool lockAndUnlockCursor = true;
  std::vector<BehaviorType> behaviorTypes;
  bool autoReset = true;
  Ref<SceneObject> contactParticles, scratchParticles, wheelDeflateParticles;  // templates
  Units units = Units::KMH;
  UIType uiType = UIType::UI;
  bool useTelemetry = false;
  MobileController mobileController = MobileController::TouchScreen;
  bool mobileControllerEnabled = false;
  float UIButtonSensitivity = 10, UIButtonGravity = 10;  // per second
  float gyroSensitivity = 2;
  bool useHeadLightsAsVertexLights = false;
  bool useBrakeLightsAsVertexLights = true, useReverseLightsAsVertexLights = true;
  bool useIndicatorLightsAsVertexLights = true, useOtherLightsAsVertexLights = true;
  bool setLayers = true;
  std::string ZVKLayer = "ZVK_Vehicle";
  std::string WheelColliderLayer = "ZVK_WheelCollider";
  std::string DetachablePartLayer = "ZVK_DetachablePart";
  std::string PropLayer = "ZVK_Prop";
  Ref<PhysicMaterial> colliderMaterial;
  Ref<SceneObject> exhaustGas, skidmarksManager;  // templates
  Ref<Asset> lensflareURP;
  Ref<SceneObject> headLights, brakeLights, reverseLights, indicatorLights, interiorLights, lightTrailers, mirrors;
  Ref<SceneObject> ZVKMainCamera, hoodCamera, cinematicCamera, ZVKCanvas, ZVKTelemetry;
  bool dontUseAnyParticleEffects = false;
  bool dontUseSkidmarks = false;
  Ref<AudioMixerGroup> audioMixer;
  std::vector<Ref<AudioClip>> gearShiftingClips, crashClips, blowoutClip, exhaustFlameClips;
  Ref<AudioClip> reversingClip, windClip, brakeClip, wheelDeflateClip, wheelInflateClip, wheelFlatClip;
  Ref<AudioClip> indicatorClip, bumpClip, NOSClip, turboClip;
  Ref<SceneObject> hdrpVolumeProfilePrefab;
  Ref<Material> defaultDecalMaterial, defaultNeonMaterial;
  float maxGearShiftingSoundVolume = 0.25f, maxCrashSoundVolume = 1, maxWindSoundVolume = 0.1f, maxBrakeSoundVolume = 0.1f;

  /// behaviorTypes[behaviorSelectedIndex] while overrideBehavior is set; null otherwise,
  /// and null (not a crash) when the index is outside the list.
  BehaviorType* selectedBehaviorType();

  /// The shared asset, loaded on first use. When the file is missing or of another type,
  /// one "[ZVK]" error is logged and an asset with the defaults above is registered in
  /// its place, so callers always get an asset.
  static ZVK_Settings* Instance();
};

DJ_ENUM(ZVK_Settings::Units, "KMH", "MPH");
DJ_ENUM(ZVK_Settings::UIType, "UI", "NGUI", "None");
DJ_ENUM(ZVK_Settings::MobileController, "TouchScreen", "Gyro", "SteeringWheel", "Joystick");

}  // namespace dj
