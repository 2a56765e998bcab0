// JointSpring: a spring-damper setting (the wheel's suspension uses it).
#pragma once

#include "platform/core/TypeInfo.h"

namespace dj {

struct JointSpring {
  DJ_RECORD(JointSpring)
  float spring = 0;          ///< N/m
  float damper = 0;          ///< N·s/m
  /// Suspension: where the wheel rests under the body's static load, as a fraction of the
  /// travel measured from full extension (0 = hangs fully out, 1 = fully compressed).
  float targetPosition = 0;
};

}  // namespace dj
