// FuzzGame: see FuzzGame.h.
#include "FuzzGame.h"

#include <unistd.h>

#include <filesystem>
#include <memory>

#include "cameras/ZVK_MainCameraProvider.h"
#include "platform/audio/AudioLoaders.h"
#include "platform/audio/AudioModule.h"
#include "platform/core/Asset.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/data/DataModule.h"
#include "platform/input/InputModule.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/render/RenderModule.h"
#include "platform/ui/UIModule.h"

namespace dj::fuzz {

namespace {
struct Game {
  // Modules first, so they outlive the engine (as in the game).
  std::unique_ptr<AudioModule> audio;
  std::unique_ptr<RenderModule> render;
  std::unique_ptr<InputModule> input;
  std::unique_ptr<UIModule> ui;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<PhysicsModule> physics;
  std::string assets;
};

// The process id keeps parallel fuzzers out of each other's folders, and a folder left by an
// earlier process with the same id is cleared first. Filesystem errors throw.
std::string CopyAssets() {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("djdrive-fuzz-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const auto opts = fs::copy_options::recursive | fs::copy_options::overwrite_existing;
  fs::copy(DJ_GAME_ASSETS, dir, opts);
  // Copied second so that a fuzz file replaces a game file at the same relative path.
  fs::copy(DJ_FUZZ_ASSETS, dir, opts);
  return dir.string();
}

// Builds the game on the first call through a static initialiser, which C++ runs once even when
// several threads call.
Game& TheGame() {
  // Left to the process exit on purpose: the fuzzer ends the process, not us.
  static Game* game = [] {
    Quiet();
    auto* g = new Game();
    g->assets = CopyAssets();
    // The copied folder becomes the asset root before any module is created or scene file
    // installed.
    Paths::SetAssets(g->assets);
    Resources::SetRoot(g->assets + "/resources");
    RegisterAudioLoaders();
    g->audio = AudioModule::Create(AudioModule::Backend::Loopback, 48000);
    g->render = RenderModule::Create(RenderModule::Backend::Null, 320, 180);
    g->input = std::make_unique<InputModule>();
    g->ui = std::make_unique<UIModule>();
    g->engine = std::make_unique<Engine>();
    // Takes the engine by reference, so it is created after the engine and declared after it in
    // Game.
    g->physics = std::make_unique<PhysicsModule>(*g->engine);
    g->engine->AddModule(g->render.get());
    g->engine->AddModule(g->input.get());
    g->engine->AddModule(g->ui.get());
    g->engine->AddModule(g->audio.get());
    InstallSceneFiles(*g->engine);
    ZVK_MainCameraProvider::InstallStartupHooks(*g->engine);
    return g;
  }();
  return *game;
}
}  // namespace

Engine& GameEngine() { return *TheGame().engine; }
InputModule& GameInput() { return *TheGame().input; }
const std::string& AssetRoot() { return TheGame().assets; }
// Must not go through TheGame(): that function's static initialiser calls this, and re-entering it
// would be undefined behaviour.
void Quiet() { Log::SetEcho(false); }

}  // namespace dj::fuzz
