// Stopwatch: a high-resolution stopwatch on an injectable clock. By default it reads the
// engine's real-time clock (reproducible in headless runs), else the monotonic clock.
#pragma once

#include <cstdint>

namespace dj {

class Stopwatch {
 public:
  /// Returns seconds on a monotonic time line. Must not allocate (a plain function).
  using Clock = double (*)();

  /// Stopped, zero elapsed. A null clock means the default clock.
  explicit Stopwatch(Clock clock = nullptr);

  void Start();    ///< no effect while running
  void Stop();     ///< no effect while stopped
  void Reset();    ///< stops and zeroes
  void Restart();  ///< zeroes and starts
  bool IsRunning() const { return running_; }

  /// Total elapsed nanoseconds / whole milliseconds / seconds.
  int64_t ElapsedNanoseconds() const;
  int64_t ElapsedMilliseconds() const { return ElapsedNanoseconds() / 1000000; }
  double ElapsedSeconds() const { return static_cast<double>(ElapsedNanoseconds()) * 1e-9; }
  /// The milliseconds component 0..999 of the elapsed time (1.25 s gives 250).
  int ElapsedMillisecondsComponent() const { return static_cast<int>(ElapsedMilliseconds() % 1000); }

  /// The default clock: Engine::Current()'s real time since start when an engine exists,
  /// otherwise std::chrono::steady_clock seconds.
  static double DefaultClock();

 private:
  int64_t NowNs() const;
  Clock clock_;
  int64_t accumulatedNs_ = 0;
  int64_t startNs_ = 0;
  bool running_ = false;
};

}  // namespace dj
