// GlLeakProbe: draws one frame through SDL's offscreen GL driver (llvmpipe), closes it and
// exits; run as `GlLeakProbe leak` it also loses one block of its own. Under the sanitizer
// build the first run must pass and the second must fail: the driver's allocations are not
// reported, the game's are (cmake/sanitizer/).
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/render/RenderModule.h"

namespace {
char* volatile gBlock = nullptr;

[[gnu::noinline]] void LoseOneBlock() {
  gBlock = new char[48];
  gBlock[0] = 1;
  gBlock = nullptr;
}
}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("LP_NUM_THREADS", "2", 0);
  auto module = dj::RenderModule::Create(dj::RenderModule::Backend::Offscreen, 64, 64);
  if (!module || !module->hasGpu()) return 77;  // no GL context here: ctest reports a skip
  {
    dj::Engine engine;
    engine.AddModule(module.get());
    engine.Tick(1.0 / 60);
    engine.RemoveModule(module.get());
  }
  module.reset();
  if (argc > 1 && std::strcmp(argv[1], "leak") == 0) LoseOneBlock();
  return 0;
}
