// Showcase benchmarks on llvmpipe through SDL's offscreen driver (2 rasteriser threads):
//   render_showcase_ms_llvmpipe       one 1280x720 frame of assets/scenes/Showcase/Density.json
//                                     (the sample car, ~150 kit track pieces and props, the sun
//                                     with soft shadows + 7 DJ lights with halos, sky, fog,
//                                     two particle systems), median ms, at the level the game
//                                     starts at on a software renderer
//   render_showcase_ms_llvmpipe_high  the same frame at "High"
//   cold_start_process_ms             the game itself (app/djdrive beside this program's
//                                     build directory, or DJ_BENCH_GAME) run as a fresh process
//                                     with `--scene TestTrack --frames 1` through the offscreen
//                                     driver: exec to exit after its first finished frame, with
//                                     Mesa's on-disk shader cache warm (one untimed run first)
// Each frame benchmark also reports process CPU per frame (render_showcase_cpu_ms_llvmpipe[_high]),
// the cold start the child's CPU time (cold_start_process_cpu_ms): steadier on a busy machine.
// DJ_BENCH_QUALITY=<level index> replaces the starting level of the first frame benchmark;
// DJ_BENCH_SCREENSHOT=path saves its last frame as PNG; DJ_BENCH_SCENE / DJ_BENCH_COLD_SCENE
// name other scenes for the frame and cold-start benchmarks (tuning).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/data/DataModule.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderModule.h"
#include "platform/render/RenderSettings.h"
#include "vehicle/models/SampleCarModel.h"

#include "BenchClock.h"

extern char** environ;

namespace {
using namespace dj;

using bench::NowMs;
using bench::ProcessCpuMs;

/// `level` < 0: the starting level the module picks (or DJ_BENCH_QUALITY).
void RenderShowcase(benchmark::State& state, int level) {
  // Only the benchmark pins the rasteriser threads; the game leaves LP_NUM_THREADS to the user.
  setenv("LP_NUM_THREADS", "2", 1);
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  // The car's model registers itself at static initialisation of its library: keep it linked.
  benchmark::DoNotOptimize(&SampleCarModel::Body);
  RenderModule::Options o;
  o.backend = RenderModule::Backend::Offscreen;
  o.width = 1280;
  o.height = 720;
  o.vsync = false;
  auto module = RenderModule::Create(o);
  if (!module->hasGpu()) {
    state.SkipWithError("no OpenGL context");
    return;
  }
  Engine engine;
  engine.AddModule(module.get());
  InstallSceneFiles(engine);
  RenderSettings::Reset();
  if (level >= 0) QualitySettings::SetQualityLevel(level);
  else if (const char* q = std::getenv("DJ_BENCH_QUALITY")) QualitySettings::SetQualityLevel(std::atoi(q));
  const char* sceneEnv = std::getenv("DJ_BENCH_SCENE");
  const std::string sceneName = sceneEnv ? sceneEnv : "Showcase/Density";
  if (!engine.LoadSceneNow(sceneName)) {
    state.SkipWithError(("cannot load " + sceneName).c_str());
    return;
  }
  // Warm up: uploads, shader compiles, particles reaching their steady count.
  for (int i = 0; i < 90; ++i) engine.Tick(1.0 / 60);
  module->WaitForGpu();
  const double cpu0 = ProcessCpuMs();
  for (auto _ : state) {
    engine.Tick(1.0 / 60);
    module->WaitForGpu();
  }
  if (state.iterations() > 0)
    state.counters[level == 3 ? "render_showcase_cpu_ms_llvmpipe_high" : "render_showcase_cpu_ms_llvmpipe"] =
        (ProcessCpuMs() - cpu0) / state.iterations();
  state.SetLabel(QualitySettings::current().name);
  state.counters["triangles"] = module->stats().triangles;
  state.counters["draw_calls"] = module->stats().drawCalls;
  if (const char* shot = std::getenv("DJ_BENCH_SCREENSHOT"); shot && level < 0) module->SaveScreenshot(shot);
  engine.RemoveModule(module.get());
}

/// The game binary: DJ_BENCH_GAME, else app/djdrive in this build directory.
std::string GamePath() {
  if (const char* g = std::getenv("DJ_BENCH_GAME")) return g;
  char self[PATH_MAX] = {};
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  std::string dir = n > 0 ? std::string(self, static_cast<size_t>(n)) : std::string();
  dir = dir.substr(0, dir.rfind('/'));   // .../bench
  dir = dir.substr(0, dir.rfind('/'));   // the build directory
  return dir + "/app/djdrive";
}

/// Runs the game once; returns false when it could not start or failed. `wallMs` is exec to
/// exit, `cpuMs` the child's user + system time.
bool RunGameOnce(const std::string& game, const std::string& scene, const std::string& prefs, double& wallMs, double& cpuMs) {
  std::vector<std::string> args = {game, "--scene", scene, "--frames", "1", "--prefs", prefs};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> envStore;
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "SDL_VIDEODRIVER=", 16) != 0 && std::strncmp(*e, "SDL_AUDIODRIVER=", 16) != 0) envStore.emplace_back(*e);
  envStore.emplace_back("SDL_VIDEODRIVER=offscreen");
  envStore.emplace_back("SDL_AUDIODRIVER=dummy");
  std::vector<char*> envp;
  for (std::string& e : envStore) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&fa, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  rusage before{}, after{};
  getrusage(RUSAGE_CHILDREN, &before);
  const double t0 = NowMs();
  pid_t pid = 0;
  int rc = posix_spawn(&pid, game.c_str(), &fa, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  wallMs = NowMs() - t0;
  getrusage(RUSAGE_CHILDREN, &after);
  auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
  cpuMs = ms(after.ru_utime) - ms(before.ru_utime) + ms(after.ru_stime) - ms(before.ru_stime);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void ColdStartProcess(benchmark::State& state) {
  const std::string game = GamePath();
  if (access(game.c_str(), X_OK) != 0) {
    state.SkipWithError(("no game binary at " + game + " (build djdrive or set DJ_BENCH_GAME)").c_str());
    return;
  }
  const char* s = std::getenv("DJ_BENCH_COLD_SCENE");
  const std::string scene = s ? s : "TestTrack";
  char prefs[] = "/tmp/dj_bench_prefsXXXXXX";
  int fd = mkstemp(prefs);
  if (fd >= 0) close(fd);
  std::remove(prefs);  // a fresh store each run: the game's first start
  double wall = 0, cpu = 0, cpuSum = 0;
  if (!RunGameOnce(game, scene, prefs, wall, cpu)) {  // untimed: fills the shader cache
    state.SkipWithError("the game failed to start (no GL context?)");
    return;
  }
  for (auto _ : state) {
    std::remove(prefs);
    if (!RunGameOnce(game, scene, prefs, wall, cpu)) {
      state.SkipWithError("the game failed");
      return;
    }
    cpuSum += cpu;
    state.SetIterationTime(wall / 1000.0);
  }
  std::remove(prefs);
  if (state.iterations() > 0) state.counters["cold_start_process_cpu_ms"] = cpuSum / state.iterations();
  state.SetLabel(scene);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("render_showcase_ms_llvmpipe", RenderShowcase, -1)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark("render_showcase_ms_llvmpipe_high", RenderShowcase, 3)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark("cold_start_process_ms", ColdStartProcess)
      ->Unit(benchmark::kMillisecond)
      ->UseManualTime()
      ->Iterations(7);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
