// Game: builds the engine with its modules from the command line and runs the frame loop
// (headless at a fixed frame time, or in a window in real time) until asked to stop.
#pragma once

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

 private:
  struct Modules;
  bool Start();
  void Loop();
  void Finish();

  CommandLine options_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<Modules> modules_;
  int status_ = 0;
  uint64_t sdlForward_ = 0;
};

}  // namespace dj
