// NavTestScene: a headless engine with physics, a scratch cache folder and a log capture,
// plus the fixture ground: a 60 × 60 m floor with a 30 m wall across its middle that
// leaves a gap at the +x end, so a path from one side to the other must go round.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/nav/NavWorld.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsModule.h"

namespace dj {

class NavTest : public ::testing::Test {
 protected:
  NavTest() {
    cacheDir_ = (std::filesystem::temp_directory_path() /
                 ("dj_nav_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                    .string();
    std::filesystem::remove_all(cacheDir_);
    oldCache_ = NavWorld::cacheDirectory();
    NavWorld::SetCacheDirectory(cacheDir_);
    sink_ = Log::AddSink([this](const Log::Line& l) {
      if (l.tag == "Nav") navLines.push_back(l.message);
    });
  }
  ~NavTest() override {
    Log::RemoveSink(sink_);
    NavWorld::SetCacheDirectory(oldCache_);
    std::filesystem::remove_all(cacheDir_);
  }

  Engine engine;
  PhysicsModule physics{engine};
  std::vector<std::string> navLines;
  Scene& scene() { return engine.activeScene(); }
  const std::string& cacheDir() const { return cacheDir_; }

  BoxCollider* Box(const char* name, Vector3 position, Vector3 size) {
    SceneObject* o = scene().CreateObject(name);
    o->transform().SetPosition(position);
    auto* box = o->AddComponent<BoxCollider>();
    box->size = size;
    return box;
  }
  /// Floor top at y = 0 from -30 to 30; the wall along x from -30 to 15 at z = 0.
  void FloorWithWall() {
    Box("Floor", {0, -0.5f, 0}, {60, 1, 60});
    Box("Wall", {-7.5f, 2, 0}, {45, 4, 1});
  }

 private:
  std::string cacheDir_, oldCache_;
  int sink_ = 0;
};

inline float PathLength(const std::vector<Vector3>& corners) {
  float l = 0;
  for (size_t i = 1; i < corners.size(); ++i) l += (corners[i] - corners[i - 1]).magnitude();
  return l;
}

}  // namespace dj
