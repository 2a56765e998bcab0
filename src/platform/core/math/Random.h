// Random: the game's process-wide seeded random source (PCG32, XSH-RR variant), with
// integer and float ranges and points in or on the unit sphere. The same seed gives the
// same sequence on every run and machine. Not thread-safe: draw from the main thread.
#pragma once

#include <cstdint>

#include "platform/core/math/Vector.h"

namespace dj {

class Random {
 public:
  /// The generator's whole state; save and restore it to replay a sequence.
  struct State {
    std::uint64_t state = 0;
    std::uint64_t inc = 0;
    constexpr bool operator==(const State&) const = default;
  };

  /// Restarts the sequence from `seed`. Before the first call the generator is seeded
  /// from the system's entropy source, so unseeded runs differ.
  static void InitState(std::int32_t seed);
  static State GetState();
  static void SetState(State state);

  /// Integer in [min, max). Equal bounds give min. When min > max the bounds are swapped,
  /// giving a value in [max, min).
  static int Range(int min, int max);
  /// Float in [min, max], both ends included; min > max gives a value in [max, min].
  static float Range(float min, float max);
  /// Float in [0, 1], both ends included (2^24 evenly spaced values).
  static float value();
  /// Uniform point inside (or on) the unit sphere.
  static Vector3 insideUnitSphere();
  /// Uniform point on the unit sphere (length 1).
  static Vector3 onUnitSphere();
  /// Uniform point inside (or on) the unit circle.
  static Vector2 insideUnitCircle();

  /// Next raw 32-bit output of the generator.
  static std::uint32_t NextUInt();
};

}  // namespace dj
