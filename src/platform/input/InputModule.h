// InputModule: the engine module of input. Its BeginFrame advances the per-frame state,
// plays the input script, pumps SDL events (unless a window pumps them and forwards them
// through HandleSdlEvent — add that window's module before this one), handles every
// queued event (focus, pause, quit and size changes go to the engine and Screen), reads
// controllers and sensors, then evaluates the input actions. Add it before UIModule.
// One InputModule at a time (input state is process-wide).
#pragma once

#include <memory>

#include "platform/core/Engine.h"
#include "platform/input/script/InputScript.h"

union SDL_Event;

namespace dj {

class InputModule : public EngineModule {
 public:
  /// Who takes SDL's events. Only one party may call SDL_PollEvent, or keys go missing.
  enum class Pump {
    Auto,      ///< pump unless SDL video is running (then the window pumps and forwards)
    Self,      ///< always SDL_PollEvent here
    External,  ///< never: a window forwards every event through HandleSdlEvent
  };
  struct Options {
    Pump pump = Pump::Auto;
    /// Start SDL's event, joystick, controller, haptic and sensor subsystems.
    bool useSdl = true;
  };

  InputModule();
  explicit InputModule(Options options);
  ~InputModule() override;

  void BeginFrame(Engine& engine) override;
  void Shutdown(Engine& engine) override;

  /// Plays a script from now on (replacing any other); its times count unscaled time
  /// since the engine started.
  void PlayScript(InputScript script);
  const InputScript* script() const { return script_.get(); }

  /// Feeds one SDL event to input (for a window that pumps events itself).
  static void HandleSdlEvent(const SDL_Event& event);
  bool sdlAvailable() const { return sdl_; }

 private:
  Options options_;
  bool sdl_ = false;
  std::unique_ptr<InputScript> script_;
};

}  // namespace dj
