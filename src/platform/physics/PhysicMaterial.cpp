// PhysicMaterial: registration and coefficient combination.
#include "platform/physics/PhysicMaterial.h"

#include <algorithm>

#include "platform/core/Reflect.h"

namespace dj {

DJ_REGISTER(PhysicMaterial) {
  t.Field("dynamicFriction", &PhysicMaterial::dynamicFriction);
  t.Field("staticFriction", &PhysicMaterial::staticFriction);
  t.Field("bounciness", &PhysicMaterial::bounciness);
  t.Field("frictionCombine", &PhysicMaterial::frictionCombine);
  t.Field("bounceCombine", &PhysicMaterial::bounceCombine);
}

namespace {
float CombineValues(float a, float b, PhysicMaterial::Combine ma, PhysicMaterial::Combine mb) {
  switch (std::max(ma, mb)) {
    case PhysicMaterial::Combine::Average: return 0.5f * (a + b);
    case PhysicMaterial::Combine::Minimum: return std::min(a, b);
    case PhysicMaterial::Combine::Multiply: return a * b;
    case PhysicMaterial::Combine::Maximum: return std::max(a, b);
  }
  return 0.5f * (a + b);
}
// Values of a collider without a material.
constexpr float kDefaultFriction = 0.6f;
constexpr float kDefaultBounce = 0.0f;
constexpr PhysicMaterial::Combine kDefaultCombine = PhysicMaterial::Combine::Average;
}  // namespace

float PhysicMaterial::CombineFriction(const PhysicMaterial* a, const PhysicMaterial* b) {
  float fa = a ? a->dynamicFriction : kDefaultFriction, fb = b ? b->dynamicFriction : kDefaultFriction;
  Combine ma = a ? a->frictionCombine : kDefaultCombine, mb = b ? b->frictionCombine : kDefaultCombine;
  return std::max(0.0f, CombineValues(fa, fb, ma, mb));
}

float PhysicMaterial::CombineBounce(const PhysicMaterial* a, const PhysicMaterial* b) {
  float ba = a ? a->bounciness : kDefaultBounce, bb = b ? b->bounciness : kDefaultBounce;
  Combine ma = a ? a->bounceCombine : kDefaultCombine, mb = b ? b->bounceCombine : kDefaultCombine;
  return std::clamp(CombineValues(ba, bb, ma, mb), 0.0f, 1.0f);
}

}  // namespace dj
