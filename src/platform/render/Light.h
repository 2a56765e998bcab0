// Light: a directional, point or spot light for the forward renderer. Each renderer is
// lit by the brightest/nearest lights up to the quality level's light count; a
// directional light with shadows on casts a shadow map when the quality level allows.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"
#include "platform/core/math/Color.h"

namespace dj {

class Flare;

class Light : public Component {
  DJ_TYPE(Light, Component)
 public:
  enum class Type { Directional, Point, Spot };
  enum class RenderMode { Auto, ForcePixel, ForceVertex };
  enum class Shadows { None, Hard, Soft };

  Type type = Type::Point;
  Color color{1, 1, 1, 1};
  float intensity = 1;
  float range = 10;         ///< world units (point and spot)
  float spotAngle = 30;     ///< full cone angle, degrees
  RenderMode renderMode = RenderMode::Auto;
  Shadows shadows = Shadows::None;
  /// Diameter (world units) of an additive glow drawn around a point or spot light, so the
  /// light itself reads (DJ lights at night); 0 draws none.
  float halo = 0;
  /// Lens flare drawn at the light (see LensFlare for a component form).
  Ref<Flare> flare;

  /// Enabled lights on active objects.
  static const std::vector<Light*>& all();
  ~Light() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  int listIndex_ = -1;
};

DJ_ENUM(Light::Type, "Directional", "Point", "Spot");
DJ_ENUM(Light::RenderMode, "Auto", "ForcePixel", "ForceVertex");
DJ_ENUM(Light::Shadows, "None", "Hard", "Soft");

}  // namespace dj
