// ProcessLauncher: starts a helper program directly (fork + execvp, never a shell), fully
// detached so the game neither waits for it nor leaves a zombie behind.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Result.h"

namespace dj {

class ProcessLauncher {
 public:
  /// Runs argv[0] (looked up on PATH) with the given arguments, each passed as one
  /// argument, in a new session with stdin/stdout/stderr on /dev/null. Returns once the
  /// program has been exec'd, or the reason it could not be (not found, fork failure).
  static Status SpawnDetached(const std::vector<std::string>& argv);
};

}  // namespace dj
