// Game: builds the engine with its modules from the command line and runs the frame loop
// (headless at a fixed frame time, or in a window in real time) until asked to stop.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

#include "CommandLine.h"

namespace dj {

class Engine;

class Game {
 public:
  explicit Game(CommandLine options);
  ~Game();
  /// Runs to the end; returns the process exit status.
  int Run();

  // Run in parts, for tests that look at single frames: Start, then Frame until it
  // returns false, then Finish. status() is the exit status so far.
  /// Start-up up to the first scene; false (status() set) when the game cannot start.
  bool Start();
  /// One frame (the fixed frame time when headless, else real time). False once the run
  /// is over (frame or time limit reached, or a quit asked for); no frame runs then.
  bool Frame();
  /// Dump, screenshot and shut-down.
  void Finish();
  int status() const { return status_; }

 private:
  struct Modules;
  /// --record / --replay on the player vehicle of the loaded scene; false (status set)
  /// when there is none or the replay file belongs to another vehicle.
  bool StartRecordOrReplay();

  CommandLine options_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<Modules> modules_;
  int status_ = 0;
  uint64_t sdlForward_ = 0;
  long long frame_ = 0;
  std::chrono::steady_clock::time_point last_;
};

}  // namespace dj
