// GarbageCollector: the incremental-collection slice the replay recorder asks for after
// dropping a clip. Memory here is freed deterministically, so there is nothing to collect.
#pragma once

#include <cstdint>

namespace dj {

class GarbageCollector {
 public:
  /// Always false: memory is released when its owner goes away.
  static bool isIncremental() { return false; }
  /// Would run one collection slice of at most `nanoseconds`; does nothing and returns
  /// false ("more work pending" is never true).
  static bool CollectIncremental(uint64_t nanoseconds) { return false; }
};

}  // namespace dj
