// AllocationCounter: counts heap allocations at the malloc level (malloc, calloc, realloc
// and the aligned forms; operator new goes through malloc), so what Bullet, SQLite or the
// C library allocate counts as much as our own code. Only the thread that started the
// count is counted. Link tests/support/AllocationCounter.cpp into the test executable.
#pragma once

#include <cstddef>
#include <string>

namespace dj::test {

class AllocationCounter {
 public:
  /// `keepTraces`: the call stacks of the first that many allocations are kept for Traces().
  explicit AllocationCounter(int keepTraces = 0);
  ~AllocationCounter();
  AllocationCounter(const AllocationCounter&) = delete;
  AllocationCounter& operator=(const AllocationCounter&) = delete;

  /// Starts (or restarts from zero) counting on the calling thread.
  void Start();
  void Stop();
  int count() const;
  std::size_t bytes() const;
  /// The kept call stacks, symbolised, one block per allocation ("" when none were kept).
  std::string Traces() const;

 private:
  int keepTraces_;
};

}  // namespace dj::test
