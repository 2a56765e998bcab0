// GarageShowroom: the garage scene's glue. Once the level spawner has put the player's
// vehicle in the showroom it hands it to the customisation demo (showroom spot, no
// control, the showroom camera); it keeps the buttons that would change nothing (removing
// an absent siren, resetting an untouched vehicle) non-interactable, and resets the
// vehicle's loadout on request.
#pragma once

#include "platform/core/Handle.h"
#include "vehicle/controller/ZVK_Core.h"

namespace dj {

class Button;

class GarageShowroom : public ZVK_Core {
  DJ_TYPE(GarageShowroom, ZVK_Core)
 public:
  Ref<Button> sirenOffButton;  ///< interactable while a siren is fitted
  Ref<Button> resetButton;     ///< interactable while the loadout differs from the default

  /// Deletes the loadout, applies the default one and refreshes the upgrade labels.
  void ResetLoadout();
  void Update() override;

 private:
  Ref<ZVK_CarControllerV4> shown_;
};

}  // namespace dj
