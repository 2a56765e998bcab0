// SoftJointLimit: one limit of a configurable joint (a distance or an angle).
#pragma once

#include "platform/core/TypeInfo.h"

namespace dj {

struct SoftJointLimit {
  DJ_RECORD(SoftJointLimit)
  float limit = 0;            ///< m for the linear limit, degrees for angular limits
  float bounciness = 0;       ///< 0..1, restitution at the limit
  float contactDistance = 0;  ///< m or degrees; kept for scene data, not used by the solver
};

}  // namespace dj
