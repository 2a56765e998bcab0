// scene_loader_fuzz: feeds arbitrary bytes to the scene-file loader as a scene of the game
// (every component type of the game registered, plus the fuzz types that carry one field
// of each kind the reflection reads), then runs a frame, instantiates what loaded and dumps
// it. Any crash, leak or sanitizer report is a bug; log lines about bad data are expected.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzGame.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/data/SceneDump.h"
#include "platform/data/SceneFile.h"

namespace {
std::string_view gText;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  dj::Engine& engine = dj::fuzz::GameEngine();
  engine.RegisterSceneBuilder("Fuzz", [](dj::Scene& scene) {
    (void)dj::SceneFile::LoadText(scene, gText, "fuzz.json");
    return true;
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  dj::Engine& engine = dj::fuzz::GameEngine();
  gText = std::string_view(reinterpret_cast<const char*>(data), size);
  // Loading replaces (and properly destroys) the previous input's scene.
  engine.LoadSceneNow("Fuzz");
  engine.Tick(1.0 / 60);
  dj::Scene& scene = engine.activeScene();
  std::vector<dj::SceneObject*> roots = scene.rootObjects();
  if (!roots.empty()) engine.Instantiate(*roots.front());
  engine.Tick(1.0 / 60);
  dj::Json dump = dj::SceneDump::Build(engine);
  (void)dump.dump();
  gText = {};
  return 0;
}
