// TrackModels: a half-pipe swept from its cross-section.
#include "world/track/TrackModels.h"

#include <cmath>

#include "platform/render/modeling/Kit.h"

namespace dj {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kSlab = 0.35f;  // metres of deck below the driving surface

}  // namespace

std::unique_ptr<Mesh> TrackModels::HalfPipe() {
  SweepSettings s;
  s.path.points = {{{0, 0, 0}}, {{0, 0, kPipeLength}}};
  // A solid block whose top is the pipe: right lip, the right wall curving down to the
  // floor, the floor, the left wall up to the left lip, then down and under.
  const float f = kPipeFloor / 2, r = kPipeRadius, lip = 0.4f, outer = f + r + lip;
  constexpr int kArc = 8;
  Outline2D p = {{outer, -kSlab}, {outer, r}};
  for (int i = 0; i <= kArc; ++i) {
    const float a = 0.5f * kPi * i / kArc;  // 0: the top of the wall, 90°: the floor
    p.push_back({f + r * std::cos(a), r - r * std::sin(a)});
  }
  for (int i = 0; i <= kArc; ++i) {
    const float a = 0.5f * kPi * i / kArc;
    p.push_back({-f - r * std::sin(a), r - r * std::cos(a)});
  }
  p.push_back({-outer, r});
  p.push_back({-outer, -kSlab});
  s.profile = std::move(p);
  s.segmentLength = kPipeLength / 8;
  s.smoothAngle = 30;
  s.uvTile = 2;
  s.vertexBudget = kVertexBudget;
  return Sweep::Build(s);
}

namespace {

[[maybe_unused]] const bool kRegistered = ModelLibrary::Register("models/track/HalfPipe", &TrackModels::HalfPipe);

}  // namespace

}  // namespace dj
