// A headless engine for the flow tests: the data layer over tests/flow/fixtures/assets,
// physics, an empty in-memory preference store, the star sprites and a one-second clip
// ("@Test/Beep"), and a captured log.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Asset.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/data/DataModule.h"
#include "platform/data/prefs/Prefs.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/render/ArtGenerator.h"
#include "platform/render/Sprite.h"

namespace dj::test {

inline const std::string kFlowAssets = std::string(DJ_TEST_DATA) + "/fixtures/assets";

class FlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Paths::SetAssets(kFlowAssets);
    Resources::SetRoot(kFlowAssets + "/resources");
    Resources::Clear();
    Prefs::DeleteAll();
    InstallSceneFiles(engine);
    fullStar = ArtGenerator::Get("star");
    emptyStar = ArtGenerator::Get("star_empty");
    beep = static_cast<AudioClip*>(
        Resources::Add("Test/Beep", AudioClip::Create("beep", std::vector<float>(44100, 0.1f), 1, 44100)));
    log.Clear();
  }
  void TearDown() override {
    Prefs::DeleteAll();
    Resources::Clear();
    Paths::SetAssets(DJ_SOURCE_ASSETS);
    Resources::SetRoot("");
  }

  /// Runs `frames` frames of `dt` seconds of real time each.
  void Frames(int frames, double dt = 1.0 / 60) {
    for (int i = 0; i < frames; ++i) engine.Tick(dt);
  }
  /// Runs whole frames of `dt` until `seconds` of real time have passed.
  void Seconds(double seconds, double dt = 1.0 / 60) { Frames(static_cast<int>(seconds / dt + 0.5), dt); }

  SceneObject* Find(std::string_view path) { return engine.activeScene().FindByPath(path); }
  template <class T> T* Get(std::string_view path) {
    SceneObject* o = Find(path);
    EXPECT_TRUE(o) << "no object " << path;
    return o ? o->GetComponent<T>() : nullptr;
  }
  /// Error lines logged so far, for readable failure output.
  std::string Errors() const { return ErrorsTagged({}); }
  /// Error lines of the flow code and of the data files it reads (the vehicle package
  /// may log about its own settings, which these fixtures do not carry).
  std::string FlowErrors() const {
    std::string out;
    for (const char* tag : {"Flow", "Scene", "Template", "Resources"}) out += ErrorsTagged(tag);
    return out;
  }
  std::string ErrorsTagged(std::string_view tag) const {
    std::string out;
    for (auto& l : log.lines())
      if (l.level == Log::Level::Error && (tag.empty() || l.tag == tag)) out += "[" + l.tag + "] " + l.message + "\n";
    return out;
  }

  Engine engine;
  PhysicsModule physics{engine};
  LogCapture log;
  Sprite* fullStar = nullptr;
  Sprite* emptyStar = nullptr;
  AudioClip* beep = nullptr;
};

}  // namespace dj::test
