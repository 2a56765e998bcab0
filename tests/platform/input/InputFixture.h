// A headless engine with the input module, and helpers to step frames.
#pragma once

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/InputInjector.h"
#include "platform/input/InputModule.h"

namespace dj::test {

class InputFixture : public ::testing::Test {
 protected:
  explicit InputFixture(bool useSdl = false) : input(InputModule::Options{.pump = InputModule::Pump::Self, .useSdl = useSdl}) {
    engine.AddModule(&input);
  }
  void Frame(double dt = 1.0 / 60) { engine.Tick(dt); }
  void Frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) Frame(dt);
  }

  InputModule input;  // declared first: the engine shuts it down, then it goes
  Engine engine;
};

}  // namespace dj::test
