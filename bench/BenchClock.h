// BenchClock: the clocks the frame benchmarks read.
#pragma once

#include <chrono>
#include <ctime>

namespace dj::bench {

/// CPU time of the whole process (main thread + llvmpipe's rasteriser threads), ms. On a
/// machine shared with other work this moves far less than the wall clock.
inline double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

/// Wall clock, ms.
inline double NowMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace dj::bench
