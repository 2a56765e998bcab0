// Random: PCG32 state, bounded integers without modulo bias, and unit-sphere sampling.
#include "platform/core/math/Random.h"

#include <cmath>
#include <random>

namespace dj {

namespace {
// The stream is fixed so a seed alone names a sequence (54 is the reference stream of
// the generator's published test values).
constexpr std::uint64_t kStream = 54;
constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;

Random::State Seeded(std::uint64_t seed, std::uint64_t stream) {
  Random::State s;
  s.state = 0;
  s.inc = (stream << 1u) | 1u;
  s.state = s.state * kMultiplier + s.inc;
  s.state += seed;
  s.state = s.state * kMultiplier + s.inc;
  return s;
}

Random::State& Engine() {
  static Random::State state = [] {
    std::random_device device;
    std::uint64_t seed = (std::uint64_t{device()} << 32) | device();
    return Seeded(seed, kStream);
  }();
  return state;
}
}  // namespace

void Random::InitState(std::int32_t seed) {
  // Sign-extended so every int seed is distinct; the reference values use seed 42.
  Engine() = Seeded(static_cast<std::uint64_t>(static_cast<std::int64_t>(seed)), kStream);
}

Random::State Random::GetState() { return Engine(); }
void Random::SetState(State state) {
  state.inc |= 1u;  // the increment must be odd
  Engine() = state;
}

std::uint32_t Random::NextUInt() {
  State& s = Engine();
  std::uint64_t old = s.state;
  s.state = old * kMultiplier + s.inc;
  auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  auto rot = static_cast<std::uint32_t>(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::Range(int min, int max) {
  if (min == max) return min;
  if (min > max) std::swap(min, max);
  auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
  // Reject the lowest (2^32 mod span) outputs so every residue is equally likely.
  std::uint32_t threshold = (0u - span) % span;
  std::uint32_t r;
  do {
    r = NextUInt();
  } while (r < threshold);
  return static_cast<int>(static_cast<std::int64_t>(min) + r % span);
}

float Random::value() { return static_cast<float>(NextUInt() >> 8) / 16777215.0f; }

float Random::Range(float min, float max) {
  float lo = min < max ? min : max;
  float hi = min < max ? max : min;
  float u = value();
  // Weighted form: u = 0 and u = 1 give the bounds exactly and wide ranges cannot overflow.
  float v = lo * (1.0f - u) + hi * u;
  return v < lo ? lo : (v > hi ? hi : v);
}

Vector3 Random::insideUnitSphere() {
  for (;;) {
    Vector3 p{value() * 2 - 1, value() * 2 - 1, value() * 2 - 1};
    if (p.sqrMagnitude() <= 1.0f) return p;
  }
}

Vector3 Random::onUnitSphere() {
  for (;;) {
    Vector3 p = insideUnitSphere();
    float sq = p.sqrMagnitude();
    if (sq > 1e-6f) return p / std::sqrt(sq);
  }
}

Vector2 Random::insideUnitCircle() {
  for (;;) {
    Vector2 p{value() * 2 - 1, value() * 2 - 1};
    if (p.sqrMagnitude() <= 1.0f) return p;
  }
}

}  // namespace dj
