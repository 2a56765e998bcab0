// ZVK_Customizer_CustomizationManager: tyre-smoke and headlight colours, cambers and the
// suspension (target position, travel, spring, damper) per axle. After its first change
// the manager and the loadout share one settings record.
#pragma once

#include "customization/core/ZVK_Customizer.h"
#include "platform/core/math/Color.h"

namespace dj {

class ZVK_WheelCollider;

class ZVK_Customizer_CustomizationManager : public ZVK_Customizer_Part {
  DJ_TYPE(ZVK_Customizer_CustomizationManager, ZVK_Customizer_Part)
 public:
  /// The vehicle's own values, recorded at the first initialisation.
  ZVK_CustomizationData customizationDataDefault;
  /// The record the setters write: the loadout's once shared, this manager's own before.
  ZVK_CustomizationData& customizationData();

  /// Starts the delayed initialisation (at the end of this frame).
  void Initialize();
  void SetSmokeColor(Color color);
  void SetHeadlightsColor(Color color);
  void SetFrontCambers(float angle);
  void SetRearCambers(float angle);
  void SetFrontSuspensionsTargetPos(float value);
  void SetRearSuspensionsTargetPos(float value);
  void SetAllSuspensionsTargetPos(float value);
  void SetFrontSuspensionsDistances(float distance);
  void SetRearSuspensionsDistances(float distance);
  void SetFrontSuspensionsSpringForce(float value);
  void SetRearSuspensionsSpringForce(float value);
  void SetFrontSuspensionsSpringDamper(float value);
  void SetRearSuspensionsSpringDamper(float value);
  void Repair();
  void Restore();

  /// Fills `data` from the vehicle (axle averages, first headlight, last smoke colour).
  void ReadVehicle(ZVK_CustomizationData& data);
  /// True once the delayed initialisation has run.
  bool initialized() const { return initializedOnce_; }

 private:
  Sequence InitializeDelayed();
  void ApplyAll(const ZVK_CustomizationData& data);
  void Recorded(ZVK_Customizer& customizer) override;
  ZVK_CustomizationData own_;
  Ref<ZVK_Customizer> sharedWith_;
  bool initializedOnce_ = false;
};

}  // namespace dj
