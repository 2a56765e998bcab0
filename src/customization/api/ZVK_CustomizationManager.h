// ZVK_CustomizationManager: the scene's wrapper between the customiser screen and the
// active player vehicle's customizer (paint, wheels, spoilers, sirens, upgrades). It
// follows the scene manager's vehicle changes.
#pragma once

#include "platform/core/math/Color.h"
#include "vehicle/controller/ZVK_Core.h"
#include "vehicle/scene/ZVK_Singleton.h"

namespace dj {

class ZVK_Customizer;

class ZVK_CustomizationManager : public ZVK_Core, public ZVK_Singleton<ZVK_CustomizationManager> {
  DJ_TYPE(ZVK_CustomizationManager, ZVK_Core)
 public:
  Ref<ZVK_Customizer> vehicle;  ///< the target customizer

  void SetTarget(ZVK_Customizer* customizer) { vehicle = customizer; }
  /// Paints the body, then the spoilers when their manager paints them.
  void Paint(Color color);
  void ChangeWheels(int index);
  void Spoiler(int index);
  void Siren(int index);
  void UpgradeHandling();
  void UpgradeBrake();
  /// Upgrades the engine (the speed button's wrapper drives the engine axis).
  void UpgradeSpeed();

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

 private:
  void Retarget();
};

}  // namespace dj
