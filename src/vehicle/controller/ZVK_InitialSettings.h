// ZVK_InitialSettings: authoring defaults used when a vehicle is set up by the tools
// (wheel friction curves, suspension, body mass and drag), resource path
// "ZVK Assets/ZVK_InitialSettings".
#pragma once

#include "platform/core/Asset.h"
#include "platform/core/TypeInfo.h"
#include "platform/physics/Rigidbody.h"

namespace dj {

class ZVK_InitialSettings : public Asset {
  DJ_TYPE(ZVK_InitialSettings, Asset)
 public:
  static constexpr const char* kPath = "ZVK Assets/ZVK_InitialSettings";

  float forwardExtremumSlip = 0.375f, forwardExtremumValue = 1, forwardAsymptoteSlip = 0.8f, forwardAsymptoteValue = 0.5f;
  float sidewaysExtremumSlip = 0.275f, sidewaysExtremumValue = 1, sidewaysAsymptoteSlip = 0.5f, sidewaysAsymptoteValue = 0.75f;
  float forwardStiffness = 1.25f, sidewaysStiffness = 1.25f;
  float suspensionSpring = 45000;  // N/m
  float suspensionDamping = 2500;  // N·s/m
  float suspensionDistance = 0.2f; // m
  float forceAppPoint = 0.1f;      // m
  float mass = 1500;               // kg
  float drag = 0.01f;
  float angularDrag = 0.5f;
  RigidbodyInterpolation interpolation = RigidbodyInterpolation::Interpolate;
  CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;

  /// The shared asset (defaults registered in its place when the file is missing).
  static ZVK_InitialSettings* Instance();
};

}  // namespace dj
