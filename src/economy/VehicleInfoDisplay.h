// VehicleInfoDisplay: the name and figures of the vehicle a shop shows now. It follows a
// ShopManager (its currentIndex) or a VehicleShopCarousel (once a switch has finished);
// the name comes from `names` by position (the carousel shows its own vehicleID), the
// figures from the vehicle's template: engine torque, mass and gears
// ("340 N·m  ·  1300 kg  ·  6 gears"). Refreshes only when the vehicle changes.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace dj {

class ShopManager;
class Text;
class VehicleShopCarousel;

class VehicleInfoDisplay : public Component {
  DJ_TYPE(VehicleInfoDisplay, Component)
 public:
  Ref<ShopManager> shop;               ///< one of shop or carousel
  Ref<VehicleShopCarousel> carousel;
  std::vector<std::string> names;      ///< display names by position (optional)
  Ref<Text> nameText;                  ///< optional
  Ref<Text> statsText;                 ///< optional

  /// The figures line of a vehicle template ("" when it has no vehicle controller).
  static std::string StatsLine(const SceneObject& vehicle);

 public:  // lifecycle
  void Update() override;

 private:
  int shown_ = -1;
};

}  // namespace dj
