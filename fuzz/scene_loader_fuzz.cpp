// scene_loader_fuzz: feeds arbitrary bytes to the scene-file loader as a scene, then
// runs a frame, instantiates what loaded and dumps it. Any crash, leak or sanitizer
// report is a bug; log lines about bad data are expected and silenced.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/data/ResourceFiles.h"
#include "platform/data/SceneDump.h"
#include "platform/data/SceneFile.h"

namespace {
dj::Engine* gEngine = nullptr;
std::string_view gText;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  dj::Log::SetEcho(false);
  dj::Paths::SetAssets(DJ_FUZZ_ASSETS);
  dj::Resources::SetRoot(std::string(DJ_FUZZ_ASSETS) + "/resources");
  dj::ResourceFiles::Install();
  gEngine = new dj::Engine();  // one engine for the whole run, like the game
  gEngine->RegisterSceneBuilder("Fuzz", [](dj::Scene& scene) {
    (void)dj::SceneFile::LoadText(scene, gText, "fuzz.json");
    return true;
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  gText = std::string_view(reinterpret_cast<const char*>(data), size);
  // Loading replaces (and properly destroys) the previous input's scene.
  gEngine->LoadSceneNow("Fuzz");
  gEngine->Tick(1.0 / 60);
  dj::Scene& scene = gEngine->activeScene();
  std::vector<dj::SceneObject*> roots = scene.rootObjects();
  if (!roots.empty()) gEngine->Instantiate(*roots.front());
  dj::Json dump = dj::SceneDump::Build(*gEngine);
  (void)dump.dump();
  gText = {};
  return 0;
}
