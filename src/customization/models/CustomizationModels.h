// The customiser's add-on models, served as "@models/Customization/...": four wheel sets
// (tyre slot 0, rim slot 1; radius 0.35 m, 0.25 m wide, axle along x), three spoilers
// (slot 0 the painted wing, 1 the dark struts; 1 m wide, to be scaled to the vehicle) and
// two sirens (slot 0 the base, 1 red and 2 blue lenses).
#pragma once

#include <memory>
#include <string_view>

namespace dj {

class Mesh;

struct CustomizationModels {
  static constexpr const char* kWheels[] = {"Star", "Turbine", "Dish", "Split"};
  static constexpr const char* kSpoilers[] = {"Lip", "Wing", "Ducktail"};
  static constexpr const char* kSirens[] = {"LightBar", "Beacon"};
  static constexpr int kWheelBudget = 2500;   ///< vertices per wheel set
  static constexpr int kAddOnBudget = 3000;   ///< vertices per spoiler or siren

  /// The wheel set `style` (one of kWheels); an unknown style gives the first.
  static std::unique_ptr<Mesh> Wheel(std::string_view style);
  static std::unique_ptr<Mesh> Spoiler(std::string_view style);
  static std::unique_ptr<Mesh> Siren(std::string_view style);
};

}  // namespace dj
