// Stopwatch: elapsed time kept in whole nanoseconds so sums of clock readings do not
// drift across millisecond boundaries (0.7 s − 0.4 s reads as 300 ms, not 299).
#include "platform/device/Stopwatch.h"

#include <chrono>
#include <cmath>

#include "platform/core/Engine.h"

namespace dj {

Stopwatch::Stopwatch(Clock clock) : clock_(clock ? clock : &Stopwatch::DefaultClock) {}

double Stopwatch::DefaultClock() {
  if (const Engine* e = Engine::Current()) return e->clocks().realTime;
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

int64_t Stopwatch::NowNs() const { return std::llround(clock_() * 1e9); }

void Stopwatch::Start() {
  if (running_) return;
  startNs_ = NowNs();
  running_ = true;
}

void Stopwatch::Stop() {
  if (!running_) return;
  int64_t d = NowNs() - startNs_;
  // A clock that jumped back (an engine replaced mid-measure) never makes time negative.
  if (d > 0) accumulatedNs_ += d;
  running_ = false;
}

void Stopwatch::Reset() {
  accumulatedNs_ = 0;
  running_ = false;
}

void Stopwatch::Restart() {
  accumulatedNs_ = 0;
  startNs_ = NowNs();
  running_ = true;
}

int64_t Stopwatch::ElapsedNanoseconds() const {
  if (!running_) return accumulatedNs_;
  int64_t d = NowNs() - startNs_;
  return accumulatedNs_ + (d > 0 ? d : 0);
}

}  // namespace dj
