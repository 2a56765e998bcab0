// The upgraders: baseline capture and the level's interpolation.
#include "customization/upgrades/ZVK_Customizer_Upgrader.h"

#include <algorithm>

#include "platform/core/Reflect.h"
#include "vehicle/controller/ZVK_CarControllerV4.h"

namespace dj {

// Turns an upgrade level into the value of one controller field. The macro ties each upgrader to
// its field and to multiplying or dividing; UpdateStats and Restore then work on any of them
// through the virtual accessors. Values are computed from the captured baseline and not from the
// field's current value, so repeated calls do not compound. Both paths must therefore capture
// before they write.
DJ_REGISTER(ZVK_Customizer_Upgrader) { t.State("level", &ZVK_Customizer_Upgrader::level_); }

#define DJ_UPGRADER_FIELDS(Name, BaseName, Member, Div)                                            \
  DJ_REGISTER(ZVK_Customizer_##Name) {                                                               \
    t.Field(#BaseName, &ZVK_Customizer_##Name::BaseName);                                            \
    t.Field("efficiency", &ZVK_Customizer_##Name::efficiency);                                       \
  }                                                                                                  \
  float* ZVK_Customizer_##Name::Field() {                                                            \
    ZVK_CarControllerV4* c = CarController();                                                        \
    return c ? &c->Member : nullptr;                                                                 \
  }                                                                                                  \
  bool ZVK_Customizer_##Name::Divides() const { return Div; }

DJ_UPGRADER_FIELDS(Engine, defEngine, maxEngineTorque, false)
DJ_UPGRADER_FIELDS(Brake, defBrake, brakeTorque, false)
DJ_UPGRADER_FIELDS(Handling, defHandling, tractionHelperStrength, false)
DJ_UPGRADER_FIELDS(Speed, defSpeed, finalRatio, true)
#undef DJ_UPGRADER_FIELDS

void ZVK_Customizer_Upgrader::Capture(float& field) {
  // A baseline above 0 is kept, so an already upgraded value is not taken for the vehicle's own.
  if (Baseline() <= 0) Baseline() = field;
}

void ZVK_Customizer_Upgrader::UpdateStats() {
  float* field = Field();
  if (!field) return;
  Capture(*field);
  const float base = Baseline();
  // The cast matters, since integer division would give 0 for levels 1 to 4. With base 300,
  // efficiency 1.2 and level 3, t is 0.6, top is 360 and the field becomes 336. When dividing,
  // base 3.3 and efficiency 1.1 give a top of 3.0.
  const float t = std::clamp(static_cast<float>(level_) / 5.0f, 0.0f, 1.0f);
  const float top = Divides() ? base / Efficiency() : base * Efficiency();
  *field = base + t * (top - base);
}

void ZVK_Customizer_Upgrader::Restore() {
  // The level drops to 0 even when there is no controller to write to.
  level_ = 0;
  float* field = Field();
  if (!field) return;
  Capture(*field);
  *field = Baseline();
}

}  // namespace dj
