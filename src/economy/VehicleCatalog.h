// VehicleCatalog: the game's one ordered list of vehicles on sale (a settings asset at
// "Economy/Vehicles", assets/resources/Economy/Vehicles.json). The level spawners'
// template lists, the shop's and the carousels' lists are written from it in this
// order, so a position means the same vehicle everywhere ("SelectedVehicle",
// "VehicleUnlocked_<index>" with index = position).
#pragma once

#include <string>
#include <vector>

#include "platform/core/Asset.h"

namespace dj {

class VehicleCatalog : public Asset {
  DJ_TYPE(VehicleCatalog, Asset)
 public:
  static constexpr const char* kPath = "Economy/Vehicles";

  struct Entry {
    DJ_RECORD(Entry)
    std::string name;      ///< shown to the player; the carousels' vehicleID
    std::string templatePath;  ///< the drivable template ("Vehicles/SampleCar_Blue")
    std::string display;   ///< the carousels' display model (physics off)
    int price = 0;         ///< cash
  };
  std::vector<Entry> vehicles;

  /// The asset at kPath, or null (one error line) when it is missing.
  static VehicleCatalog* Get();
};

}  // namespace dj
