// A headless engine with the data layer installed over the test asset folder
// (tests/platform/data/fixtures/assets) and a captured log.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/core/Asset.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/data/DataModule.h"

namespace dj::test {

inline const std::string kFixtureAssets = std::string(DJ_TEST_DATA) + "/fixtures/assets";

class DataFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Paths::SetAssets(kFixtureAssets);
    Resources::SetRoot(kFixtureAssets + "/resources");
    Resources::Clear();
    InstallSceneFiles(engine);
    log.Clear();
  }
  void TearDown() override {
    Resources::Clear();
    Paths::SetAssets(DJ_SOURCE_ASSETS);
    Resources::SetRoot("");
  }
  /// Error messages logged so far, for readable failure output.
  std::string Errors() const {
    std::string out;
    for (auto& l : log.lines())
      if (l.level == Log::Level::Error) out += "[" + l.tag + "] " + l.message + "\n";
    return out;
  }

  Engine engine;
  LogCapture log;
};

}  // namespace dj::test
