// MainThreadQueue: swap-under-lock queue; callbacks run outside the lock.
#include "platform/ads/MainThreadQueue.h"

#include <exception>

#include "platform/core/Log.h"

namespace dj {

// Collects callbacks under a mutex and runs them in batches on the pumping thread. Empty functions
// are turned away here, since calling one would throw.
void MainThreadQueue::Post(std::function<void()> work) {
  if (!work) return;
  std::lock_guard lock(mutex_);
  items_.push_back(std::move(work));
}

size_t MainThreadQueue::Pump(const char* tag) {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    // Taking the whole list in one swap frees the lock before any callback runs, so a callback can
    // Post without deadlocking.
    batch.swap(items_);
  }
  const size_t n = batch.size();
  for (auto& work : batch) {
    try {
      work();
    } catch (const std::exception& e) {
      Log::Error(tag, std::string("A callback threw: ") + e.what());
    } catch (...) {
      Log::Error(tag, "A callback threw an unknown exception");
    }
  }
  return n;
}

size_t MainThreadQueue::pending() const {
  std::lock_guard lock(mutex_);
  return items_.size();
}

void MainThreadQueue::Clear() {
  std::lock_guard lock(mutex_);
  items_.clear();
}

}  // namespace dj
