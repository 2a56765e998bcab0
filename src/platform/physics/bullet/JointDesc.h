// JointDesc: what a joint asks of the solver, compared every step to find edits.
#pragma once

#include "platform/core/math/Vector.h"

namespace dj {

struct JointDesc {
  enum Motion { kLocked = 0, kLimited = 1, kFree = 2 };
  Vector3 secondaryAxis{0, 1, 0};
  int linear[3] = {kLocked, kLocked, kLocked};
  int angular[3] = {kLocked, kLocked, kLocked};
  float linearLimit = 0, linearBounce = 0;  // m
  float lowX = 0, highX = 0, limitY = 0, limitZ = 0;  // degrees
  float angularBounce[3] = {0, 0, 0};
  bool worldSpace = false;
  bool operator==(const JointDesc&) const = default;
};

}  // namespace dj
