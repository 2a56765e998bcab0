// Navigation mesh: a cold build and a load from the disk cache of a town grid (a 600 × 600 m
// ground with 12 × 12 blocks of 30 × 30 m and 20 m streets between them), and a path query
// across it, corner to corner (the longest path of the grid, re-planned every iteration).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/nav/NavWorld.h"
#include "platform/physics/BoxCollider.h"

namespace {

void BuildTown(dj::Scene& scene) {
  auto box = [&](const char* name, dj::Vector3 at, dj::Vector3 size) {
    dj::SceneObject* o = scene.CreateObject(name);
    o->transform().SetPosition(at);
    o->AddComponent<dj::BoxCollider>()->size = size;
  };
  box("Ground", {0, -0.5f, 0}, {600, 1, 600});
  for (int z = 0; z < 12; ++z)
    for (int x = 0; x < 12; ++x)
      box("Block", {-275.0f + x * 50, 10, -275.0f + z * 50}, {30, 20, 30});
}

std::string TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "djnav-bench-XXXXXX").string();
  return mkdtemp(pattern.data()) ? pattern : std::string();
}

void NavBuildCold(benchmark::State& state) {
  dj::Log::SetEcho(false);
  dj::Engine engine;
  BuildTown(engine.activeScene());
  const dj::NavGeometry geometry = dj::NavGeometry::FromStaticColliders(engine.activeScene());
  for (auto _ : state) {
    auto mesh = dj::NavMesh::Build(geometry, dj::NavWorld::settings());
    if (!mesh) state.SkipWithError("no mesh");
    benchmark::DoNotOptimize(mesh);
  }
}

// What a scene load pays with a warm cache: gathering the colliders, hashing, reading the file.
void NavLoadCached(benchmark::State& state) {
  dj::Log::SetEcho(false);
  const std::string dir = TempDir();
  dj::NavWorld::SetCacheDirectory(dir);
  dj::Engine engine;
  BuildTown(engine.activeScene());
  dj::NavWorld& world = dj::NavWorld::Of(engine.activeScene());
  for (auto _ : state) {
    world.Rebuild();
    if (world.source() != "cache") state.SkipWithError("not loaded from the cache");
  }
  std::filesystem::remove_all(dir);
}

void NavPathQuery(benchmark::State& state) {
  dj::Log::SetEcho(false);
  dj::NavWorld::SetCacheDirectory("");
  dj::Engine engine;
  BuildTown(engine.activeScene());
  dj::NavMesh* mesh = dj::NavWorld::Of(engine.activeScene()).mesh();
  if (!mesh) {
    state.SkipWithError("no mesh");
    return;
  }
  dj::NavPath path;
  path.corners.reserve(64);
  for (auto _ : state) {
    if (!mesh->FindPath({-295, 0, -295}, {295, 0, 295}, path)) state.SkipWithError("no path");
    benchmark::DoNotOptimize(path.corners.data());
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("nav_town_build_cold_ms", NavBuildCold)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("nav_town_load_cached_ms", NavLoadCached)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("nav_town_path_query_us", NavPathQuery)->Unit(benchmark::kMicrosecond);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
