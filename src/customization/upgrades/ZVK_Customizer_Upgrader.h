// The four upgraders below the upgrade manager: each has a level 0..5 and sets one
// controller field between the vehicle's own value (captured once) and that value scaled
// by its efficiency — engine torque, brake torque, traction helper and final ratio.
#pragma once

#include "customization/core/ZVK_Customizer.h"

namespace dj {

class ZVK_Customizer_Upgrader : public ZVK_Customizer_Part {
  DJ_TYPE(ZVK_Customizer_Upgrader, ZVK_Customizer_Part)
 public:
  int level_ = 0;  ///< state (dumped); write it through SetLevel
  /// The level; writing stores values of 5 or less only.
  int Level() const { return level_; }
  void SetLevel(int level) {
    if (level <= 5) level_ = level;
  }
  /// Applies the level (captures the baseline first when it is 0 or less).
  void Initialize() { UpdateStats(); }
  void UpdateStats();
  /// Level 0 and the baseline back on the vehicle.
  void Restore();

 protected:
  /// The controller field this upgrader drives (null without a controller).
  virtual float* Field() = 0;
  virtual float& Baseline() = 0;
  virtual float Efficiency() const = 0;
  /// Speed divides by the efficiency (a lower final ratio); the others multiply.
  virtual bool Divides() const { return false; }

 private:
  void Capture(float& field);
};

#define DJ_CUSTOMIZER_UPGRADER(Name, LevelName, BaseName, Eff)                       \
  class ZVK_Customizer_##Name : public ZVK_Customizer_Upgrader {                      \
    DJ_TYPE(ZVK_Customizer_##Name, ZVK_Customizer_Upgrader)                           \
   public:                                                                            \
    float BaseName = -1; /* the vehicle's own value; -1 until captured */             \
    float efficiency = Eff; /* 1..2 */                                                \
    int LevelName() const { return level_; }                                          \
                                                                                      \
   protected:                                                                         \
    float* Field() override;                                                          \
    float& Baseline() override { return BaseName; }                                   \
    float Efficiency() const override { return efficiency; }                          \
    bool Divides() const override;                                                    \
  };

DJ_CUSTOMIZER_UPGRADER(Engine, EngineLevel, defEngine, 1.2f)
DJ_CUSTOMIZER_UPGRADER(Brake, BrakeLevel, defBrake, 1.2f)
DJ_CUSTOMIZER_UPGRADER(Handling, HandlingLevel, defHandling, 1.2f)
DJ_CUSTOMIZER_UPGRADER(Speed, SpeedLevel, defSpeed, 1.1f)
#undef DJ_CUSTOMIZER_UPGRADER

}  // namespace dj
