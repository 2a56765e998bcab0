// SampleCarModel: the sample car built with the modelling kit and registered in the model
// library, so templates name it "@models/Vehicles/SampleCar/<part>":
//   Body  — one mesh, sub-meshes 0 paint, 1 trim (bumpers, skirts, arch lips, grille,
//           mirrors), 2 glass (the cabin), 3 head lights (warm white vertex colour),
//           4 tail lights (red vertex colour), 5 wheel-well liners (a matt material, so
//           the arches read dark);
//   Wheel — sub-meshes 0 tyre, 1 rim; radius 0.35 m, 0.25 m wide, axle along x.
// The body is 4.2 m long, 1.8 m wide (x), 1.45 m tall from y 0.3, front at +z, wheels at
// x ±0.78, z ±1.275, centre height 0.35 (the template's wheel positions).
#pragma once

#include <memory>

#include "platform/render/Mesh.h"

namespace dj {

struct SampleCarModel {
  /// Vertex budgets of the body mesh (all parts together; each part's builder has its own
  /// share) and of one wheel; a build over them logs one warning.
  static constexpr int kBodyBudget = 10000;
  static constexpr int kWheelBudget = 1500;

  static std::unique_ptr<Mesh> Body();
  static std::unique_ptr<Mesh> Wheel();
  /// The painted shell alone (the body loft, part 0 of Body), for tools and tests.
  static std::unique_ptr<Mesh> Shell();
};

}  // namespace dj
