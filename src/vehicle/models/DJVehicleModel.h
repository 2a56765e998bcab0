// DJVehicleModel: the six DJ vehicles' meshes, one parameterised builder over their
// DJVehicleShape assets, registered as "@models/Vehicles/<id>/Body" and ".../Wheel":
//   Body  — sub-meshes 0 paint, 1 trim (bumpers, skirts, arch lips, grille, mirrors,
//           pillars), 2 glass, 3 head lights, 4 tail lights, 5 wheel-well liners,
//           6 accent (a glossy plastic the customiser's painter leaves alone), 7 speaker cones;
//   Wheel — sub-meshes 0 tyre, 1 rim; axle along x.
// The painted shell is a loft through some 85–90 sections of 48 points (4,100–4,300
// vertices), dense enough for the damage module to dent.
#pragma once

#include <memory>
#include <string>

#include "platform/render/Mesh.h"

namespace dj {

class DJVehicleShape;

struct DJVehicleModel {
  static constexpr int kBodyBudget = 16000;  ///< vertices, every part together
  static constexpr int kWheelBudget = 1500;
  static constexpr const char* kIds[] = {"DJHatch", "DJPickup", "DJCoupe", "DJSUV", "DJBus", "DJTruck"};

  static std::unique_ptr<Mesh> Body(const DJVehicleShape& shape);
  static std::unique_ptr<Mesh> Wheel(const DJVehicleShape& shape);
  /// The painted shell loft alone (part 0 of Body, without blocks and roof).
  static std::unique_ptr<Mesh> Shell(const DJVehicleShape& shape);
};

}  // namespace dj
