// Game: start-up, the frame loop and a clean exit.
#include "Game.h"

#include <chrono>
#include <cmath>
#include <optional>
#include <thread>

#include "cameras/ZVK_MainCameraProvider.h"
#include "platform/ads/AdSettings.h"
#include "platform/input/InputModule.h"
#include "platform/input/script/InputScript.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderModule.h"
#include "platform/ui/UIModule.h"
#include "platform/ads/AdsModule.h"
#include "platform/ads/UiAdPresenter.h"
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
#include "replay/ReplayFile.h"
#include "replay/ZVK_Recorder.h"
#include "platform/anim/Animator.h"
#include "vehicle/addons/ZVK_CharacterController.h"
#include "vehicle/controller/ZVK_CarControllerV4.h"

namespace dj {

/// Commits the preference store's pending writes at the end of every frame.
class PrefsModule : public EngineModule {
 public:
  void EndFrame(Engine&) override { Prefs::EndOfFrame(); }
  void Shutdown(Engine&) override { (void)Prefs::Save(); }
};

struct Game::Modules {
  std::unique_ptr<RenderModule> render;
  std::unique_ptr<InputModule> input;
  std::unique_ptr<UIModule> ui;
  std::unique_ptr<PhysicsModule> physics;
  PrefsModule prefs;
  std::unique_ptr<AudioModule> audio;
  std::unique_ptr<UiAdPresenter> adPanel;  // declared before the ads module, which uses it
  std::unique_ptr<AdsModule> ads;
  // --record / --replay: the player vehicle's recorder and the file being replayed.
  Ref<ZVK_Recorder> recorder;
  std::optional<ReplayFile> replay;
  std::string sceneName;
};

namespace {

/// The player vehicle's recorder (added when it has none); null without a player vehicle.
ZVK_Recorder* PlayerRecorder(Engine& engine, std::string& vehicleName) {
  SceneObject* player = engine.FindWithTag("Player");
  ZVK_CarControllerV4* car = player ? player->GetComponentInChildren<ZVK_CarControllerV4>() : nullptr;
  if (!car) return nullptr;
  vehicleName = car->gameObject()->name();
  auto* rec = car->gameObject()->GetComponent<ZVK_Recorder>();
  if (!rec) rec = car->gameObject()->AddComponent<ZVK_Recorder>();
  if (rec) rec->SetVehicle(car);
  return rec;
}

}  // namespace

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
  while (Frame()) {
  }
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
  modules_->adPanel = std::make_unique<UiAdPresenter>();
  modules_->ads = std::make_unique<AdsModule>(AdSettings::LoadDefault(), modules_->adPanel.get());

  // Rendering: a window normally; headless runs draw nothing unless a screenshot is asked
  // for, which renders through SDL's offscreen driver (no display needed).
  RenderModule::Options ro;
  ro.width = options_.width;
  ro.height = options_.height;
  ro.fullscreen = options_.fullscreen;
  ro.backend = options_.headless ? (options_.screenshot ? RenderModule::Backend::Offscreen : RenderModule::Backend::Null)
                                 : RenderModule::Backend::Gl;
  // A headless run without a picture draws nothing, so it builds no draw lists either.
  ro.buildWithoutGpu = false;
  modules_->render = RenderModule::Create(ro);
  // A chosen level overrides the renderer's starting default, before the first frame.
  if (options_.quality) QualitySettings::SetQualityLevel(*options_.quality);
  // One party pumps SDL's events: the window when there is one, forwarding to input.
  sdlForward_ = RenderModule::onSdlEvent.Add([](const SDL_Event& e) { InputModule::HandleSdlEvent(e); });
  modules_->input = std::make_unique<InputModule>();
  modules_->ui = std::make_unique<UIModule>();

  engine_ = std::make_unique<Engine>();
  modules_->physics = std::make_unique<PhysicsModule>(*engine_);
  engine_->AddModule(modules_->render.get());
  engine_->AddModule(modules_->input.get());
  engine_->AddModule(modules_->ui.get());
  engine_->AddModule(modules_->ads.get());
  engine_->AddModule(&modules_->prefs);
  if (options_.input) {
    auto script = InputScript::Load(*options_.input);
    if (!script) {
      Log::Error("Game", "Cannot play the input file '" + *options_.input + "': " + script.error());
      status_ = 1;
      return false;
    }
    modules_->input->PlayScript(std::move(script.value()));
  }
  engine_->AddModule(modules_->audio.get());
  InstallSceneFiles(*engine_);
  // The main-camera cache clears before the first scene and listens to cameras after it.
  ZVK_MainCameraProvider::InstallStartupHooks(*engine_);
  // The cockpit driver animates through the animation module, which the vehicle library
  // does not link.
  ZVK_CharacterController::SetAnimatorBool = [](Component& c, std::string_view name, bool value) {
    if (c.GetType().IsA(Animator::StaticType())) static_cast<Animator&>(c).SetBool(name, value);
  };
  ZVK_CharacterController::SetAnimatorFloat = [](Component& c, std::string_view name, float value) {
    if (c.GetType().IsA(Animator::StaticType())) static_cast<Animator&>(c).SetFloat(name, value);
  };

  if (options_.replay) {
    auto file = ReplayFile::Load(*options_.replay);
    if (!file) {
      Log::Error("Replay", file.error() + "; not replayed");
      status_ = 1;
      return false;
    }
    modules_->replay = std::move(file.value());
  }

  std::string first;
  if (options_.scene) {
    first = *options_.scene;
  } else if (modules_->replay && !modules_->replay->scene.empty()) {
    first = modules_->replay->scene;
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
  modules_->sceneName = first;
  if ((options_.record || options_.replay) && !StartRecordOrReplay()) return false;
  last_ = std::chrono::steady_clock::now();
  return true;
}

bool Game::Frame() {
  using Clock = std::chrono::steady_clock;
  if (options_.frames && frame_ >= *options_.frames) return false;
  if (options_.seconds && engine_->clocks().unscaledTime + 1e-9 >= *options_.seconds) return false;
  if (engine_->quitRequested()) return false;
  double dt;
  if (options_.headless) {
    dt = 1.0 / options_.fps;
  } else {
    // Real time, paced to the target frame rate when the display does not pace us
    // (with a window, vsync does).
    int target = Time::targetFrameRate();
    bool displayPaces = modules_->render && modules_->render->hasGpu();
    if (target > 0 && !displayPaces) {
      auto next = last_ + std::chrono::duration<double>(1.0 / target);
      std::this_thread::sleep_until(next);
    }
    auto now = Clock::now();
    dt = std::chrono::duration<double>(now - last_).count();
    last_ = now;
  }
  engine_->Tick(dt);
  ++frame_;
  // A replay without a frame or time limit ends with the recording.
  if (modules_->replay && !options_.frames && !options_.seconds) {
    ZVK_Recorder* rec = modules_->recorder.get();
    if (!rec || rec->mode != ZVK_Recorder::RecorderMode::Play) return false;
  }
  return true;
}

bool Game::StartRecordOrReplay() {
  std::string vehicle;
  ZVK_Recorder* rec = PlayerRecorder(*engine_, vehicle);
  const std::string& file = options_.replay ? *options_.replay : *options_.record;
  if (!rec) {
    Log::Error("Replay", "'" + modules_->sceneName + "' has no player vehicle to record or replay for '" + file + "'");
    status_ = 1;
    return false;
  }
  modules_->recorder = rec;
  if (options_.replay) {
    ReplayFile& replay = *modules_->replay;
    if (replay.vehicle != vehicle) {
      Log::Error("Replay", "replay file '" + file + "' was recorded with the vehicle '" + replay.vehicle + "', not '" +
                               vehicle + "'; not replayed");
      status_ = 1;
      return false;
    }
    if (std::abs(replay.step - Time::fixedDeltaTime()) > 1e-6f)
      Log::Warning("Replay", "replay file '" + file + "' was recorded at a physics step of " +
                                 std::to_string(replay.step) + " s; playing it at " +
                                 std::to_string(Time::fixedDeltaTime()) + " s");
    rec->recordedClip = std::make_shared<const ZVK_Recorder::RecordedClip>(std::move(replay.clip));
    replay.clip = {};
    rec->Play();
  } else {
    rec->Record();
  }
  return true;
}

void Game::Finish() {
  if (engine_) {
    if (options_.dump) {
      if (Status s = SceneDump::Write(*engine_, *options_.dump); !s) {
        Log::Error("Game", "Failed to write the dump '" + *options_.dump + "': " + s.error());
        status_ = 1;
      }
    }
    if (options_.record && modules_) {
      if (ZVK_Recorder* rec = modules_->recorder.get()) {
        rec->Stop();
        ReplayFile out;
        out.vehicle = rec->Vehicle() ? rec->Vehicle()->gameObject()->name() : "";
        out.scene = modules_->sceneName;
        out.step = Time::fixedDeltaTime();
        if (rec->recordedClip) out.clip = *rec->recordedClip;
        if (Status s = ReplayFile::Save(*options_.record, out); !s) {
          Log::Error("Replay", "Failed to save the recording: " + s.error());
          status_ = 1;
        }
      }
    }
    if (options_.screenshot && modules_ && modules_->render) {
      if (!modules_->render->SaveScreenshot(*options_.screenshot)) status_ = 1;
    }
    engine_->Shutdown();
  }
  RenderModule::onSdlEvent.Remove(sdlForward_);
  engine_.reset();
  if (modules_ && modules_->audio) modules_->audio->StopCapture();
  if (Status s = Prefs::Close(); !s) Log::Error("Game", "Preference store: " + s.error());
  Log::OpenFile("");
}

}  // namespace dj
