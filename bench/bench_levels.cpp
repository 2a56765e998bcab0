// The busiest level ("Level23": the night finale with the most moving parts: a swinging
// hammer, props, containers, a tunnel, lamps; it measures above Level21, the longest):
//   level_busiest_cpu_ms               one frame of logic and physics (null renderer), the
//                                      player's car driving at full throttle, median ms
//   level_busiest_render_ms_llvmpipe   the same frame with rendering on llvmpipe (2 threads,
//                                      1280x720, SDL's offscreen driver) at the level the game
//                                      starts at on a software renderer
// DJ_BENCH_SCENE=<scene> measures another level instead (tuning).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "platform/audio/AudioLoaders.h"
#include "platform/core/Engine.h"
#include "platform/data/DataModule.h"
#include "platform/data/prefs/Prefs.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/render/RenderModule.h"
#include "platform/render/RenderSettings.h"
#include "vehicle/controller/ZVK_CarControllerV4.h"
#include "vehicle/models/SampleCarModel.h"

namespace {
using namespace dj;

constexpr const char* kBusiest = "Level23";

/// Loads the level, lets the car settle and puts it on full throttle (no input devices here:
/// the controller is told it is driven from outside).
bool StartLevel(Engine& engine) {
  RegisterAudioLoaders();  // the level's music and the car's sounds, as the game does
  InstallSceneFiles(engine);
  const char* scene = std::getenv("DJ_BENCH_SCENE");  // another level, for tuning
  if (!engine.LoadSceneNow(scene ? scene : kBusiest)) return false;
  for (int i = 0; i < 30; ++i) engine.Tick(1.0 / 60);
  auto* car = FindObjectOfType<ZVK_CarControllerV4>();
  if (!car) return false;
  car->SetExternalControl(true);
  car->StartEngine(true);
  for (int i = 0; i < 60; ++i) {
    car->throttleInput = 1;  // held every frame, as a driver would
    engine.Tick(1.0 / 60);
  }  // up to speed, every system warmed up
  return true;
}

void LevelCpu(benchmark::State& state) {
  benchmark::DoNotOptimize(&SampleCarModel::Body);
  Prefs::DeleteAll();
  auto render = RenderModule::Create(RenderModule::Backend::Null, 1280, 720);
  Engine engine;
  PhysicsModule physics(engine);
  engine.AddModule(render.get());
  if (!StartLevel(engine)) {
    state.SkipWithError("cannot start the level");
    return;
  }
  auto* car = FindObjectOfType<ZVK_CarControllerV4>();
  for (auto _ : state) {
    car->throttleInput = 1;
    engine.Tick(1.0 / 60);
  }
  if (car) state.counters["speed_kmh"] = car->speed;
  engine.RemoveModule(render.get());
}
BENCHMARK(LevelCpu)->Name("level_busiest_cpu_ms")->Unit(benchmark::kMillisecond)->UseRealTime();

void LevelRender(benchmark::State& state) {
  setenv("LP_NUM_THREADS", "2", 1);
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  benchmark::DoNotOptimize(&SampleCarModel::Body);
  Prefs::DeleteAll();
  RenderModule::Options o;
  o.backend = RenderModule::Backend::Offscreen;
  o.width = 1280;
  o.height = 720;
  o.vsync = false;
  auto render = RenderModule::Create(o);
  if (!render->hasGpu()) {
    state.SkipWithError("no OpenGL context");
    return;
  }
  Engine engine;
  PhysicsModule physics(engine);
  engine.AddModule(render.get());
  RenderSettings::Reset();
  if (!StartLevel(engine)) {
    state.SkipWithError("cannot start the level");
    return;
  }
  render->WaitForGpu();
  auto* car = FindObjectOfType<ZVK_CarControllerV4>();
  for (auto _ : state) {
    car->throttleInput = 1;
    engine.Tick(1.0 / 60);
    render->WaitForGpu();
  }
  engine.RemoveModule(render.get());
}
BENCHMARK(LevelRender)->Name("level_busiest_render_ms_llvmpipe")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
