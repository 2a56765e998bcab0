// Game: start-up, the frame loop and a clean exit.
#include "Game.h"

#include <chrono>
#include <thread>

#include "platform/ads/AdSettings.h"
#include "platform/ads/AdsModule.h"
#include "platform/audio/AudioLoaders.h"
#include "platform/audio/AudioModule.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/math/Random.h"
#include "platform/data/DataModule.h"
#include "platform/data/SceneDump.h"
#include "platform/data/prefs/Prefs.h"
#include "platform/data/prefs/PrefsStore.h"

namespace dj {

/// Commits the preference store's pending writes at the end of every frame.
class PrefsModule : public EngineModule {
 public:
  void EndFrame(Engine&) override { Prefs::EndOfFrame(); }
  void Shutdown(Engine&) override { (void)Prefs::Save(); }
};

struct Game::Modules {
  PrefsModule prefs;
  std::unique_ptr<AudioModule> audio;
  std::unique_ptr<AdsModule> ads;
};

Game::Game(CommandLine options) : options_(std::move(options)) {}

Game::~Game() {
  engine_.reset();
  modules_.reset();
}

int Game::Run() {
  if (!Start()) {
    Finish();
    return status_ ? status_ : 1;
  }
  Loop();
  Finish();
  return status_;
}

bool Game::Start() {
  if (options_.log && !Log::OpenFile(*options_.log)) {
    status_ = 1;
    return false;
  }
  if (options_.seed) Random::InitState(static_cast<int>(*options_.seed));
  std::string prefsPath = options_.prefs ? *options_.prefs : PrefsStore::DefaultPath();
  if (Status s = Prefs::Open(prefsPath); !s) {
    // The store has already moved a bad file aside and carries on empty.
    Log::Warning("Game", "Preference store: " + s.error());
  }
  Screen::SetSize(options_.width, options_.height);

  // Modules are created before the engine so they outlive it.
  modules_ = std::make_unique<Modules>();
  RegisterAudioLoaders();
  bool loopback = options_.headless || options_.audioOut;
  modules_->audio = AudioModule::Create(loopback ? AudioModule::Backend::Loopback : AudioModule::Backend::Auto, 48000);
  if (options_.audioOut) (void)modules_->audio->StartCapture(*options_.audioOut);
  modules_->ads = std::make_unique<AdsModule>(AdSettings::LoadDefault());
  engine_ = std::make_unique<Engine>();
  engine_->AddModule(modules_->ads.get());
  engine_->AddModule(&modules_->prefs);
  engine_->AddModule(modules_->audio.get());
  InstallSceneFiles(*engine_);

  std::string first;
  if (options_.scene) {
    first = *options_.scene;
  } else if (!engine_->buildList().empty()) {
    first = engine_->buildList().front();
  }
  if (first.empty()) {
    Log::Error("Game", "No scene to start: the build list is empty");
    status_ = 1;
    return false;
  }
  if (!engine_->LoadSceneNow(first)) {
    status_ = 1;
    return false;
  }
  return true;
}

void Game::Loop() {
  using Clock = std::chrono::steady_clock;
  const bool headless = options_.headless;
  const double fixedFrame = 1.0 / options_.fps;
  auto last = Clock::now();
  long long frame = 0;
  for (;;) {
    if (options_.frames && frame >= *options_.frames) break;
    if (options_.seconds && engine_->clocks().unscaledTime + 1e-9 >= *options_.seconds) break;
    if (engine_->quitRequested()) break;
    double dt;
    if (headless) {
      dt = fixedFrame;
    } else {
      // Real time, paced to the target frame rate when the display does not pace us.
      int target = Time::targetFrameRate();
      if (target > 0) {
        auto next = last + std::chrono::duration<double>(1.0 / target);
        std::this_thread::sleep_until(next);
      }
      auto now = Clock::now();
      dt = std::chrono::duration<double>(now - last).count();
      last = now;
    }
    engine_->Tick(dt);
    ++frame;
  }
}

void Game::Finish() {
  if (engine_) {
    if (options_.dump) {
      if (Status s = SceneDump::Write(*engine_, *options_.dump); !s) {
        Log::Error("Game", "Failed to write the dump '" + *options_.dump + "': " + s.error());
        status_ = 1;
      }
    }
    engine_->Shutdown();
  }
  engine_.reset();
  if (modules_ && modules_->audio) modules_->audio->StopCapture();
  if (Status s = Prefs::Close(); !s) Log::Error("Game", "Preference store: " + s.error());
  Log::OpenFile("");
}

}  // namespace dj
