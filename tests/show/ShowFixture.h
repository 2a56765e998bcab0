// A headless engine for the show tests: the data layer over tests/show/fixtures/assets,
// the null audio output (keeps time, plays nothing, still analyses what would sound), an
// empty in-memory preference store, a shared bulb material ("@Show/Bulb") and a captured
// log. Clips are made in code: tones and silence of a given length.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioModule.h"
#include "platform/core/Asset.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/data/DataModule.h"
#include "platform/data/prefs/Prefs.h"
#include "platform/render/Material.h"

namespace dj::test {

inline const std::string kShowAssets = std::string(DJ_TEST_DATA) + "/fixtures/assets";

class ShowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Paths::SetAssets(kShowAssets);
    Resources::SetRoot(kShowAssets + "/resources");
    Resources::Clear();
    Prefs::DeleteAll();
    InstallSceneFiles(engine);
    engine.AddModule(audio.get());
    auto bulb = std::make_unique<Material>(Material::Shader::Unlit, Color(1, 1, 1, 1));
    bulb->renderMode = Material::RenderMode::Transparent;
    Resources::Add("Show/Bulb", std::move(bulb));
    log.Clear();
  }
  void TearDown() override {
    engine.RemoveModule(audio.get());
    Prefs::DeleteAll();
    Resources::Clear();
    Paths::SetAssets(DJ_SOURCE_ASSETS);
    Resources::SetRoot("");
  }

  void Frames(int frames, double dt = 1.0 / 60) {
    for (int i = 0; i < frames; ++i) engine.Tick(dt);
  }
  /// Whole frames of 1/60 s until `seconds` have passed.
  void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }

  SceneObject* Find(std::string_view path) { return engine.activeScene().FindByPath(path); }
  template <class T> T* Get(std::string_view path) {
    SceneObject* o = Find(path);
    EXPECT_TRUE(o) << "no object " << path;
    return o ? o->GetComponent<T>() : nullptr;
  }
  SceneObject* Create(std::string name, SceneObject* parent = nullptr) {
    return engine.activeScene().CreateObject(std::move(name), parent ? &parent->transform() : nullptr);
  }
  std::string Errors() const {
    std::string out;
    for (auto& l : log.lines())
      if (l.level != Log::Level::Info) out += "[" + l.tag + "] " + l.message + "\n";
    return out;
  }

  /// A mono clip at 48 kHz: a sine of `hz` and `amplitude` (0: silence) for `seconds`.
  static AudioClip* Tone(const std::string& name, double seconds, double hz = 220, float amplitude = 0.2f) {
    const int rate = 48000;
    std::vector<float> s(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < s.size(); ++i)
      s[i] = amplitude * static_cast<float>(std::sin(2 * 3.14159265358979 * hz * static_cast<double>(i) / rate));
    return static_cast<AudioClip*>(Resources::Add("Show/" + name, AudioClip::Create(name, std::move(s), 1, rate)));
  }

  // The audio module outlives the engine (declared first).
  std::unique_ptr<AudioModule> audio = AudioModule::Create(AudioModule::Backend::Null);
  Engine engine;
  LogCapture log;
};

}  // namespace dj::test
