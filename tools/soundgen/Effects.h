// Effects: the list of sound effects the generator writes (mono, 44100 Hz).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Synth.h"

namespace soundgen {

struct Effect {
  std::string name;             // file name without extension
  std::function<Mono()> make;
};

/// Every effect, in a fixed order.
std::vector<Effect> AllEffects();

/// An engine loop at `rpm` (a divisor of 5292000 so a cycle is whole frames).
Mono EngineLoop(int rpm, bool onThrottle, uint64_t seed);

}  // namespace soundgen
