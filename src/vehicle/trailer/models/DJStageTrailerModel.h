// DJStageTrailerModel: the DJ stage trailer built with the modelling kit, registered in the
// model library as "@models/Trailers/DJStageTrailer/<part>":
//   Body — sub-meshes 0 chassis (rails, drawbar, axles, mudguards), 1 painted side skirts,
//          2 stage floor, 3 speaker cabinets and the DJ desk, 4 speaker cones, 5 truss,
//          6 neon trims, 7 the LED wall; budget 12,000 vertices;
//   Legs — the two support legs with their feet (one part); budget 1,000 vertices.
// Trailer frame: origin on the ground under the deck's centre, front (the drawbar) at +z.
// The deck is 7 m long (z ±3.5), 2.4 m wide, its top at y 1.2; the drawbar's eye sits at
// (0, 0.75, 4.6), the height of the DJ truck's tow point; tandem axles at z -0.6 and -1.6, wheels at x ±1.0 (radius 0.45).
#pragma once

#include <memory>

#include "platform/render/Mesh.h"

namespace dj {

struct DJStageTrailerModel {
  static constexpr int kBodyBudget = 12000;
  static constexpr int kLegsBudget = 1000;

  static std::unique_ptr<Mesh> Body();
  static std::unique_ptr<Mesh> Legs();
};

}  // namespace dj
