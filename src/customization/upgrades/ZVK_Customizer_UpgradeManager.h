// ZVK_Customizer_UpgradeManager: the four tuning axes (engine, brake, handling, speed),
// one upgrader each, levels 0..5 kept in the loadout.
#pragma once

#include "customization/upgrades/ZVK_Customizer_Upgrader.h"

namespace dj {

class ZVK_Customizer_UpgradeManager : public ZVK_Customizer_Part {
  DJ_TYPE(ZVK_Customizer_UpgradeManager, ZVK_Customizer_Part)
 public:
  /// The upgrader below this manager; made as a child "Engine", "Brake"... when missing,
  /// so one always exists after the first call.
  ZVK_Customizer_Engine* Engine();
  ZVK_Customizer_Brake* Brake();
  ZVK_Customizer_Handling* Handling();
  ZVK_Customizer_Speed* Speed();
  int EngineLevel() { return Engine()->Level(); }
  int BrakeLevel() { return Brake()->Level(); }
  int HandlingLevel() { return Handling()->Level(); }
  int SpeedLevel() { return Speed()->Level(); }

  /// The loadout's levels onto the upgraders (a stored level above 5 keeps the current one).
  void Initialize();
  /// One level up (nothing at 5), applied, recorded and saved with autoSave.
  void UpgradeEngine() { Step(*Engine()); }
  void UpgradeBrake() { Step(*Brake()); }
  void UpgradeHandling() { Step(*Handling()); }
  void UpgradeSpeed() { Step(*Speed()); }
  /// Sets and applies a level of 4 or less; neither loadout nor store change.
  void UpgradeEngineWithoutSave(int level) { Direct(*Engine(), level); }
  void UpgradeBrakeWithoutSave(int level) { Direct(*Brake(), level); }
  void UpgradeHandlingWithoutSave(int level) { Direct(*Handling(), level); }
  void UpgradeSpeedWithoutSave(int level) { Direct(*Speed(), level); }
  /// Every upgrader to level 0 and the vehicle to its baselines.
  void Restore();

 private:
  template <class T> T* Get(Ref<T>& cache, const char* name);
  void Step(ZVK_Customizer_Upgrader& upgrader);
  static void Direct(ZVK_Customizer_Upgrader& upgrader, int level);
  Ref<ZVK_Customizer_Engine> engine;
  Ref<ZVK_Customizer_Brake> brake;
  Ref<ZVK_Customizer_Handling> handling;
  Ref<ZVK_Customizer_Speed> speed;
};

}  // namespace dj
