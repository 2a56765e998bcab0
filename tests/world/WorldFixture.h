// A headless engine with physics for the world tests, the data layer over
// tests/world/fixtures/assets and a captured log.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/core/Asset.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/data/DataModule.h"
#include "platform/physics/PhysicsModule.h"

namespace dj::test {

inline const std::string kWorldAssets = std::string(DJ_TEST_DATA) + "/fixtures/assets";

class WorldTest : public ::testing::Test {
 protected:
  // Fixtures that extend this run it first, then load their scene. The paths and resource root are
  // static, so TearDown puts them back for whatever runs next.
  void SetUp() override {
    Paths::SetAssets(kWorldAssets);
    Resources::SetRoot(kWorldAssets + "/resources");
    Resources::Clear();
    InstallSceneFiles(engine);
    log.Clear();
  }
  void TearDown() override {
    Resources::Clear();
    Paths::SetAssets(DJ_SOURCE_ASSETS);
    Resources::SetRoot("");
  }
  void Frames(int frames) {
    for (int i = 0; i < frames; ++i) engine.Tick(1.0 / 60);
  }
  // Rounds to whole 1/60 s ticks, so 1.1 s is 66 frames. A negative span ticks nothing.
  void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }
  SceneObject* Find(std::string_view path) { return engine.activeScene().FindByPath(path); }
  // Empty when nothing but Info lines was logged.
  std::string Problems() const {
    std::string out;
    for (auto& l : log.lines())
      if (l.level != Log::Level::Info) out += "[" + l.tag + "] " + l.message + "\n";
    return out;
  }

  // Declared ahead of physics, which takes a reference to it, so the engine is built first and
  // destroyed last.
  Engine engine;
  PhysicsModule physics{engine};
  LogCapture log;
};

}  // namespace dj::test
