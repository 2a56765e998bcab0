// MainThreadQueue: work posted from any thread and run on the thread that pumps it (the
// frame loop). A pump runs only what was queued before it started, in posting order, so a
// callback that posts again is served on the next pump, never in a loop within one.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace dj {

class MainThreadQueue {
 public:
  /// Safe from any thread.
  void Post(std::function<void()> work);
  /// Runs the work queued so far; returns how much ran. A callback that throws is logged
  /// under `tag` and the rest still run.
  size_t Pump(const char* tag = "Ads");
  size_t pending() const;
  /// Drops everything queued (shutdown).
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> items_;
};

}  // namespace dj
