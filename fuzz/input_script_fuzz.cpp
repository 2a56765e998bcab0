// input_script_fuzz: arbitrary bytes as a scripted-input file (--input), parsed and, when
// it parses, played for a few frames through the input module into an empty scene: key,
// action, click, touch, pointer, text, scroll and focus events reach the same queues as
// real devices. The engine's clock runs on across inputs, so every event with a time up to
// the run's age so far is due at once. Bad events log a line and are skipped, never crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzGame.h"
#include "platform/core/Engine.h"
#include "platform/input/InputModule.h"
#include "platform/input/script/InputScript.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  dj::Engine& engine = dj::fuzz::GameEngine();
  engine.RegisterSceneBuilder("FuzzEmpty", [](dj::Scene&) { return true; });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  dj::Engine& engine = dj::fuzz::GameEngine();
  auto script = dj::InputScript::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.input.json");
  if (!script) return 0;
  engine.LoadSceneNow("FuzzEmpty");
  dj::InputModule& input = dj::fuzz::GameInput();
  input.PlayScript(std::move(script.value()));
  for (int i = 0; i < 4; ++i) engine.Tick(1.0 / 30);
  input.PlayScript(dj::InputScript());  // nothing left playing into the next input
  return 0;
}
