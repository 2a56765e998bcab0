// Traffic on the town map "Free" (50 traffic cars from its spawners, the taxi and the
// player's car), after 15 s of settling so every spawner has filled:
//   free_50_traffic_cpu_ms     one frame of logic and physics (null renderer), median ms
//   traffic_allocs_per_step    heap allocations of one physics step's traffic code (every
//                              car's and stop zone's per-step work), counted at the malloc
//                              level over 500 steps
//   free_allocs_per_frame      the same count for a whole frame of the map (everything)
//   free_render_ms_llvmpipe    a frame with rendering on llvmpipe (2 threads, 1280x720)
//   free_nav_build_cold_ms, free_nav_load_cached_ms, free_nav_path_query_us
//                              the map's navigation mesh: a cold build from its static
//                              colliders, a load from the disk cache, and a path across
//                              the town (corner junction to corner junction)
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>

#include <filesystem>
#include <memory>
#include <string>

// The malloc-level counter of the tests, compiled into this benchmark alone.
#include "../tests/support/AllocationCounter.cpp"
#include "platform/audio/AudioLoaders.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/DataModule.h"
#include "platform/data/prefs/Prefs.h"
#include "platform/nav/NavWorld.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/render/RenderModule.h"
#include "platform/render/RenderSettings.h"
#include "world/CarAIController.h"
#include "world/StopScript.h"

namespace {
using namespace dj;

bool StartFree(Engine& engine) {
  RegisterAudioLoaders();
  InstallSceneFiles(engine);
  if (!engine.LoadSceneNow("Free")) return false;
  for (int i = 0; i < 60 * 15; ++i) engine.Tick(1.0 / 60);  // every spawner has filled (a car each 2 s)
  return FindObjectsOfType<CarAIController>().size() >= 50;
}

void FreeCpu(benchmark::State& state) {
  Log::SetEcho(false);
  Prefs::DeleteAll();
  auto render = RenderModule::Create(RenderModule::Backend::Null, 1280, 720);
  Engine engine;
  PhysicsModule physics(engine);
  engine.AddModule(render.get());
  if (!StartFree(engine)) {
    state.SkipWithError("Free did not fill with 50 traffic cars");
    engine.RemoveModule(render.get());
    return;
  }
  for (auto _ : state) engine.Tick(1.0 / 60);
  state.counters["cars"] = static_cast<double>(FindObjectsOfType<CarAIController>().size());
  engine.RemoveModule(render.get());
}

// Reported as the iteration time: allocations per step (per frame) × 1 ms.
void FreeAllocs(benchmark::State& state, bool trafficOnly) {
  Log::SetEcho(false);
  Prefs::DeleteAll();
  auto render = RenderModule::Create(RenderModule::Backend::Null, 1280, 720);
  Engine engine;
  PhysicsModule physics(engine);
  engine.AddModule(render.get());
  if (!StartFree(engine)) {
    state.SkipWithError("Free did not fill with 50 traffic cars");
    engine.RemoveModule(render.get());
    return;
  }
  std::vector<CarAIController*> cars = FindObjectsOfType<CarAIController>();
  std::vector<StopScript*> zones = FindObjectsOfType<StopScript>();
  // DJ_BENCH_TRACES=1 prints where the first allocations of the last counted step came from.
  const bool traces = std::getenv("DJ_BENCH_TRACES") != nullptr;
  test::AllocationCounter counter(traces ? 8 : 0);
  for (auto _ : state) {
    constexpr int kSteps = 500;
    int count = 0;
    for (int i = 0; i < kSteps; ++i) {
      if (trafficOnly) {
        engine.Tick(0.02);
        counter.Start();
        for (CarAIController* c : cars) c->FixedUpdate();
        for (StopScript* z : zones) z->FixedUpdate();
        counter.Stop();
      } else {
        counter.Start();
        engine.Tick(0.02);
        counter.Stop();
      }
      count += counter.count();
    }
    state.SetIterationTime(static_cast<double>(count) / kSteps * 1e-3);
  }
  if (traces) std::fprintf(stderr, "%s\n", counter.Traces().c_str());
  engine.RemoveModule(render.get());
}

void FreeRender(benchmark::State& state) {
  setenv("LP_NUM_THREADS", "2", 1);
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  Log::SetEcho(false);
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
  if (!StartFree(engine)) {
    state.SkipWithError("Free did not fill with 50 traffic cars");
    engine.RemoveModule(render.get());
    return;
  }
  render->WaitForGpu();
  for (auto _ : state) {
    engine.Tick(1.0 / 60);
    render->WaitForGpu();
  }
  engine.RemoveModule(render.get());
}

std::string TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "djtraffic-bench-XXXXXX").string();
  return mkdtemp(pattern.data()) ? pattern : std::string();
}

/// The map's scene without running it (its colliders are what the mesh is built from).
bool LoadFree(Engine& engine) {
  InstallSceneFiles(engine);
  return engine.LoadSceneNow("Free");
}

void NavCold(benchmark::State& state) {
  Log::SetEcho(false);
  NavWorld::SetCacheDirectory("");
  Engine engine;
  PhysicsModule physics(engine);
  if (!LoadFree(engine)) return state.SkipWithError("cannot load Free");
  const NavGeometry geometry = NavGeometry::FromStaticColliders(engine.activeScene());
  for (auto _ : state) {
    auto mesh = NavMesh::Build(geometry, NavWorld::settings());
    if (!mesh) state.SkipWithError("no mesh");
    benchmark::DoNotOptimize(mesh);
  }
}

void NavCached(benchmark::State& state) {
  Log::SetEcho(false);
  const std::string dir = TempDir();
  NavWorld::SetCacheDirectory(dir);
  Engine engine;
  PhysicsModule physics(engine);
  if (!LoadFree(engine)) return state.SkipWithError("cannot load Free");
  NavWorld& world = NavWorld::Of(engine.activeScene());
  world.Rebuild();
  for (auto _ : state) {
    world.Rebuild();
    if (world.source() != "cache") state.SkipWithError("not loaded from the cache");
  }
  std::filesystem::remove_all(dir);
}

void NavQuery(benchmark::State& state) {
  Log::SetEcho(false);
  NavWorld::SetCacheDirectory("");
  Engine engine;
  PhysicsModule physics(engine);
  if (!LoadFree(engine)) return state.SkipWithError("cannot load Free");
  NavMesh* mesh = NavWorld::Of(engine.activeScene()).mesh();
  if (!mesh) return state.SkipWithError("no mesh");
  NavPath path;
  path.corners.reserve(64);
  for (auto _ : state) {
    if (!mesh->FindPath({0, 0, 0}, {330, 0, 330}, path)) state.SkipWithError("no path");
    benchmark::DoNotOptimize(path.corners.data());
  }
  state.counters["corners"] = static_cast<double>(path.corners.size());
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("free_50_traffic_cpu_ms", FreeCpu)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark("traffic_allocs_per_step", FreeAllocs, true)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
  benchmark::RegisterBenchmark("free_allocs_per_frame", FreeAllocs, false)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
  benchmark::RegisterBenchmark("free_render_ms_llvmpipe", FreeRender)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark("free_nav_build_cold_ms", NavCold)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("free_nav_load_cached_ms", NavCached)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("free_nav_path_query_us", NavQuery)->Unit(benchmark::kMicrosecond);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
