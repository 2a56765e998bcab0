// ZVK_Settings: field declarations of the package settings and behaviour presets, the
// selected-preset lookup and the shared instance.
#include "vehicle/controller/ZVK_Settings.h"

#include "platform/physics/PhysicMaterial.h"
#include "platform/render/Material.h"
#include "vehicle/controller/ZVK_SettingsAsset.h"

namespace dj {

// Declares the behaviour presets and the package settings that contain them, and resolves which
// preset is in force. The settings hold a list of presets, an index into it and a switch;
// selectedBehaviorType combines the three into a pointer or null. ZVK_Core::SetBehavior asks for
// that pointer through the shared instance and copies the preset into a controller. Each name
// string is paired with its member by hand, so renaming a member does not change its declared
// name.
DJ_REGISTER_NESTED_RECORD(ZVK_Settings, BehaviorType, "ZVK_Settings.BehaviorType") {
  using B = ZVK_Settings::BehaviorType;
  // The name plays no part in choosing a preset; selection goes by position in the list.
  t.Field("behaviorName", &B::behaviorName);
  t.Field("steeringHelper", &B::steeringHelper);
  t.Field("tractionHelper", &B::tractionHelper);
  t.Field("angularDragHelper", &B::angularDragHelper);
  t.Field("counterSteering", &B::counterSteering);
  t.Field("limitSteering", &B::limitSteering);
  t.Field("steeringSensitivity", &B::steeringSensitivity);
  t.Field("ABS", &B::ABS);
  t.Field("ESP", &B::ESP);
  t.Field("TCS", &B::TCS);
  // SetBehavior does not copy this switch or the next one into the controller, so changing them
  // has no effect through that route.
  t.Field("applyExternalWheelFrictions", &B::applyExternalWheelFrictions);
  t.Field("applyRelativeTorque", &B::applyRelativeTorque);
  t.Field("steeringType", &B::steeringType);
  // Reaches the controller only when `steeringType` is Curve; for other types SetBehavior leaves
  // the controller's curve as it is.
  t.Field("steeringCurve", &B::steeringCurve);
  t.Field("comAssister", &B::comAssister);
  // From here on, most limits come as a minimum and a maximum that SetBehavior uses to clamp the
  // controller's own value. A controller angle of 50 under limits of 10 and 40 becomes 40, while
  // 25 stays. The minimum should not exceed the maximum, or the range is empty.
  t.Field("highSpeedSteerAngleMinimum", &B::highSpeedSteerAngleMinimum);
  t.Field("highSpeedSteerAngleMaximum", &B::highSpeedSteerAngleMaximum);
  t.Field("highSpeedSteerAngleAtspeedMinimum", &B::highSpeedSteerAngleAtspeedMinimum);
  t.Field("highSpeedSteerAngleAtspeedMaximum", &B::highSpeedSteerAngleAtspeedMaximum);
  t.Field("counterSteeringMinimum", &B::counterSteeringMinimum);
  t.Field("counterSteeringMaximum", &B::counterSteeringMaximum);
  t.Field("steeringSensitivityMinimum", &B::steeringSensitivityMinimum);
  t.Field("steeringSensitivityMaximum", &B::steeringSensitivityMaximum);
  t.Field("steerHelperAngularVelStrengthMinimum", &B::steerHelperAngularVelStrengthMinimum);
  t.Field("steerHelperAngularVelStrengthMaximum", &B::steerHelperAngularVelStrengthMaximum);
  t.Field("steerHelperLinearVelStrengthMinimum", &B::steerHelperLinearVelStrengthMinimum);
  t.Field("steerHelperLinearVelStrengthMaximum", &B::steerHelperLinearVelStrengthMaximum);
  t.Field("tractionHelperStrengthMinimum", &B::tractionHelperStrengthMinimum);
  t.Field("tractionHelperStrengthMaximum", &B::tractionHelperStrengthMaximum);
  // The two anti-roll limits have no maximum: SetBehavior raises weaker values to the minimum and
  // leaves stronger ones alone.
  t.Field("antiRollFrontHorizontalMinimum", &B::antiRollFrontHorizontalMinimum);
  t.Field("antiRollRearHorizontalMinimum", &B::antiRollRearHorizontalMinimum);
  // The lower end is fixed at 0 in SetBehavior. With a maximum of 0.3, a delay of 0.5 becomes 0.3
  // and a negative one becomes 0.
  t.Field("gearShiftingDelayMaximum", &B::gearShiftingDelayMaximum);
  // Unlike the limits around it, this value replaces the one on the vehicle's rigid body outright.
  t.Field("angularDrag", &B::angularDrag);
  t.Field("angularDragHelperMinimum", &B::angularDragHelperMinimum);
  t.Field("angularDragHelperMaximum", &B::angularDragHelperMaximum);
  // The eight friction curve values, from here to the end of the record, are not among those
  // SetBehavior copies.
  t.Field("forwardExtremumSlip", &B::forwardExtremumSlip);
  t.Field("forwardExtremumValue", &B::forwardExtremumValue);
  t.Field("forwardAsymptoteSlip", &B::forwardAsymptoteSlip);
  t.Field("forwardAsymptoteValue", &B::forwardAsymptoteValue);
  t.Field("sidewaysExtremumSlip", &B::sidewaysExtremumSlip);
  t.Field("sidewaysExtremumValue", &B::sidewaysExtremumValue);
  t.Field("sidewaysAsymptoteSlip", &B::sidewaysAsymptoteSlip);
  t.Field("sidewaysAsymptoteValue", &B::sidewaysAsymptoteValue);
}

DJ_REGISTER(ZVK_Settings) {
  using S = ZVK_Settings;
  // Counts from zero and has an effect only while `overrideBehavior` is on; switching that off
  // keeps the index for later.
  t.Field("behaviorSelectedIndex", &S::behaviorSelectedIndex);
  t.Field("overrideBehavior", &S::overrideBehavior);
  t.Field("overrideFPS", &S::overrideFPS);
  t.Field("maxFPS", &S::maxFPS);
  t.Field("overrideFixedTimeStep", &S::overrideFixedTimeStep);
  t.Field("fixedTimeStep", &S::fixedTimeStep);
  t.Field("maxAngularVelocity", &S::maxAngularVelocity);
  t.Field("useShortcuts", &S::useShortcuts);
  t.Field("useFixedWheelColliders", &S::useFixedWheelColliders);
  t.Field("lockAndUnlockCursor", &S::lockAndUnlockCursor);
  // Order matters here: inserting or removing a preset before the selected one makes the stored
  // index point at a different preset.
  t.Field("behaviorTypes", &S::behaviorTypes);
  t.Field("autoReset", &S::autoReset);
  t.Field("contactParticles", &S::contactParticles);
  t.Field("scratchParticles", &S::scratchParticles);
  t.Field("wheelDeflateParticles", &S::wheelDeflateParticles);
  t.Field("units", &S::units);
  t.Field("uiType", &S::uiType);
  t.Field("useTelemetry", &S::useTelemetry);
  t.Field("mobileController", &S::mobileController);
  t.Field("mobileControllerEnabled", &S::mobileControllerEnabled);
  t.Field("UIButtonSensitivity", &S::UIButtonSensitivity);
  t.Field("UIButtonGravity", &S::UIButtonGravity);
  t.Field("gyroSensitivity", &S::gyroSensitivity);
  t.Field("useHeadLightsAsVertexLights", &S::useHeadLightsAsVertexLights);
  t.Field("useBrakeLightsAsVertexLights", &S::useBrakeLightsAsVertexLights);
  t.Field("useReverseLightsAsVertexLights", &S::useReverseLightsAsVertexLights);
  t.Field("useIndicatorLightsAsVertexLights", &S::useIndicatorLightsAsVertexLights);
  t.Field("useOtherLightsAsVertexLights", &S::useOtherLightsAsVertexLights);
  t.Field("setLayers", &S::setLayers);
  t.Field("ZVKLayer", &S::ZVKLayer);
  t.Field("WheelColliderLayer", &S::WheelColliderLayer);
  t.Field("DetachablePartLayer", &S::DetachablePartLayer);
  t.Field("PropLayer", &S::PropLayer);
  t.Field("colliderMaterial", &S::colliderMaterial);
  t.Field("exhaustGas", &S::exhaustGas);
  t.Field("skidmarksManager", &S::skidmarksManager);
  t.Field("lensflareURP", &S::lensflareURP);
  t.Field("headLights", &S::headLights);
  t.Field("brakeLights", &S::brakeLights);
  t.Field("reverseLights", &S::reverseLights);
  t.Field("indicatorLights", &S::indicatorLights);
  t.Field("interiorLights", &S::interiorLights);
  t.Field("lightTrailers", &S::lightTrailers);
  t.Field("mirrors", &S::mirrors);
  t.Field("ZVKMainCamera", &S::ZVKMainCamera);
  t.Field("hoodCamera", &S::hoodCamera);
  t.Field("cinematicCamera", &S::cinematicCamera);
  t.Field("ZVKCanvas", &S::ZVKCanvas);
  t.Field("ZVKTelemetry", &S::ZVKTelemetry);
  t.Field("dontUseAnyParticleEffects", &S::dontUseAnyParticleEffects);
  t.Field("dontUseSkidmarks", &S::dontUseSkidmarks);
  t.Field("audioMixer", &S::audioMixer);
  t.Field("gearShiftingClips", &S::gearShiftingClips);
  t.Field("crashClips", &S::crashClips);
  t.Field("blowoutClip", &S::blowoutClip);
  t.Field("exhaustFlameClips", &S::exhaustFlameClips);
  t.Field("reversingClip", &S::reversingClip);
  t.Field("windClip", &S::windClip);
  t.Field("brakeClip", &S::brakeClip);
  t.Field("wheelDeflateClip", &S::wheelDeflateClip);
  t.Field("wheelInflateClip", &S::wheelInflateClip);
  t.Field("wheelFlatClip", &S::wheelFlatClip);
  t.Field("indicatorClip", &S::indicatorClip);
  t.Field("bumpClip", &S::bumpClip);
  t.Field("NOSClip", &S::NOSClip);
  t.Field("turboClip", &S::turboClip);
  t.Field("hdrpVolumeProfilePrefab", &S::hdrpVolumeProfilePrefab);
  t.Field("defaultDecalMaterial", &S::defaultDecalMaterial);
  t.Field("defaultNeonMaterial", &S::defaultNeonMaterial);
  t.Field("maxGearShiftingSoundVolume", &S::maxGearShiftingSoundVolume);
  t.Field("maxCrashSoundVolume", &S::maxCrashSoundVolume);
  t.Field("maxWindSoundVolume", &S::maxWindSoundVolume);
  t.Field("maxBrakeSoundVolume", &S::maxBrakeSoundVolume);
}

// Null means that no preset applies, either because the override is off or because the index fits
// no entry. SetBehavior then returns before it has changed anything on the controller.
ZVK_Settings::BehaviorType* ZVK_Settings::selectedBehaviorType() {
  if (!overrideBehavior) return nullptr;
  // With three presets, 0 to 2 are accepted, while 3 and -1 give null. An empty list rejects every
  // index, so a bad index turns the presets off instead of falling back to the first one.
  if (behaviorSelectedIndex < 0 || behaviorSelectedIndex >= static_cast<int>(behaviorTypes.size())) return nullptr;
  // Points into the list itself, not at a copy. Writes through it alter the preset for every user
  // of these settings, and resizing `behaviorTypes` can leave the pointer dangling, so fetch it
  // again instead of storing it.
  return &behaviorTypes[static_cast<size_t>(behaviorSelectedIndex)];
}

// SetBehavior dereferences this result without a null check, so the lookup must keep returning an
// object even when the asset file is absent.
ZVK_Settings* ZVK_Settings::Instance() { return ZVK_SettingsAsset<ZVK_Settings>::Get(kPath); }

}  // namespace dj
