// The input step at the start of every frame.
#include "platform/input/InputModule.h"

#include "platform/input/InputSystem.h"
#include "platform/input/actions/InputActionAsset.h"
#include "platform/input/sdl/SdlInput.h"

namespace dj {

// Runs the input step in a fixed order: new frame, script, SDL events, queue, devices, axes,
// actions. Construction resets the process-wide input state before SDL starts, so a second module
// would wipe the first one's state.
InputModule::InputModule() : InputModule(Options{}) {}

InputModule::InputModule(Options options) : options_(options) {
  InputSystem::Get().Reset();
  if (options_.useSdl) sdl_ = SdlInput::Init();
}

InputModule::~InputModule() {
  if (sdl_) SdlInput::Shutdown();
  sdl_ = false;
}

void InputModule::BeginFrame(Engine& engine) {
  InputSystem& s = InputSystem::Get();
  const float dt = engine.clocks().unscaledDeltaTime;
  s.BeginFrame(dt);
  // Runs before ProcessQueue so that events the script queues now take effect in this frame.
  if (script_) script_->Update(engine.clocks().unscaledTime);
  if (sdl_ && SdlInput::ShouldPump(options_.pump == Pump::Self, options_.pump == Pump::External)) SdlInput::Pump();
  s.ProcessQueue(&engine);
  if (sdl_) SdlInput::PollDevices();
  s.UpdateAxes(dt);
  InputActionAsset::UpdateAll(s.frame());
}

void InputModule::Shutdown(Engine&) {
  if (sdl_) SdlInput::Shutdown();
  // Clearing the flag keeps the destructor from shutting SDL down twice.
  sdl_ = false;
}

void InputModule::PlayScript(InputScript script) { script_ = std::make_unique<InputScript>(std::move(script)); }

void InputModule::HandleSdlEvent(const SDL_Event& event) { SdlInput::HandleEvent(event); }

}  // namespace dj
