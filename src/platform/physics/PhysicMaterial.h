// PhysicMaterial: friction and bounce of a collider's surface. Shared by reference; game code
// compares materials by identity (which surface is under a wheel).
#pragma once

#include "platform/core/Asset.h"
#include "platform/core/EnumNames.h"
#include "platform/core/TypeInfo.h"

namespace dj {

class PhysicMaterial : public Asset {
  DJ_TYPE(PhysicMaterial, Asset)
 public:
  /// How two surfaces' values combine (the higher-ranked mode of the two wins:
  /// Average < Minimum < Multiply < Maximum).
  enum class Combine { Average, Minimum, Multiply, Maximum };

  float dynamicFriction = 0.6f;  ///< Coulomb coefficient while sliding
  float staticFriction = 0.6f;   ///< kept for data; contacts use dynamicFriction
  float bounciness = 0;          ///< 0..1 restitution
  Combine frictionCombine = Combine::Average;
  Combine bounceCombine = Combine::Average;

  /// The combined coefficient of two surfaces (null = the defaults above).
  static float CombineFriction(const PhysicMaterial* a, const PhysicMaterial* b);
  static float CombineBounce(const PhysicMaterial* a, const PhysicMaterial* b);
};

DJ_ENUM(PhysicMaterial::Combine, "Average", "Minimum", "Multiply", "Maximum");

}  // namespace dj
