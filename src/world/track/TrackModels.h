// TrackModels: the curved track pieces the modelling kit has no scene-file shape for, built
// by sweeping a profile along a path and served as "@models/track/HalfPipe" (the same mesh
// draws the piece and is its static mesh collider).
// The sizes below are the pieces' contract with the level generator (tools/scenegen/levels.py).
#pragma once

#include <memory>

#include "platform/render/Mesh.h"

namespace dj {

struct TrackModels {
  // Half-pipe: a flat floor kPipeFloor wide between two quarter-circle walls of radius
  // kPipeRadius rising to vertical, along +z from 0 to kPipeLength; floor top at y 0.
  static constexpr float kPipeFloor = 6.0f;
  static constexpr float kPipeRadius = 4.0f;
  static constexpr float kPipeLength = 40.0f;
  static constexpr int kVertexBudget = 6000;    ///< per piece

  static std::unique_ptr<Mesh> HalfPipe();
};

}  // namespace dj
