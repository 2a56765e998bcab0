// ZVK_DashboardObjects: the 3D cockpit of a vehicle model: dial needles for engine speed,
// road speed, fuel and heat turned from their rest rotation (with optional labels), and
// interior lamps that light with the low beams.
#pragma once

#include <vector>

#include "platform/core/EnumNames.h"
#include "platform/core/Handle.h"
#include "platform/core/TypeInfo.h"
#include "platform/core/math/Quaternion.h"
#include "platform/render/Light.h"
#include "vehicle/controller/ZVK_Core.h"

namespace dj {

class TextMesh;

class ZVK_DashboardObjects : public ZVK_Core {
  DJ_TYPE(ZVK_DashboardObjects, ZVK_Core)
 public:
  enum class RotateAround { X, Y, Z };

  struct RPMDial {
    DJ_RECORD(RPMDial)
    Ref<SceneObject> dial;        ///< the needle
    float multiplier = 0.05f;     ///< degrees per unit of the value
    RotateAround rotateAround = RotateAround::Z;
    Quaternion dialOrgRotation = Quaternion::identity();  // state: rest rotation
    Ref<TextMesh> text;           ///< optional value label
    /// Turns the needle by −multiplier × value degrees from rest; the label shows the value.
    void Update(float value);
  };
  struct InteriorLight {
    DJ_RECORD(InteriorLight)
    Ref<Light> light;
    float intensity = 1;
    Light::RenderMode renderMode = Light::RenderMode::Auto;
    void Update(bool state);
  };

  RPMDial rPMDial, speedDial, fuelDial, heatDial;
  std::vector<InteriorLight> interiorLights;

  ZVK_DashboardObjects();
  void Awake() override;
  void Update() override;
};

DJ_ENUM(ZVK_DashboardObjects::RotateAround, "X", "Y", "Z");

}  // namespace dj
