// Render benchmarks on llvmpipe through SDL's offscreen driver (2 rasteriser threads):
//   render_frame_ms_llvmpipe       one 1280x720 frame of a 20,000-triangle scene lit by
//                                  8 lights (sun with shadows + 7 point/spot), median ms,
//                                  at the level the game starts at on a software renderer
//   render_frame_ms_llvmpipe_high  the same frame at "High" (a desktop GPU's default)
//   cold_start_to_first_frame_ms   window/context creation to the first finished frame,
//                                  measured in a fresh child process each time
// DJ_BENCH_QUALITY=<level index> replaces the starting level of the first; each reports
// render_frame_cpu_ms_llvmpipe (process CPU per frame: steadier than the wall clock on a
// busy machine). DJ_BENCH_SCREENSHOT=path saves the benchmark scene as PNG.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Geometry.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderModule.h"
#include "platform/render/RenderSettings.h"

#include "BenchClock.h"

// Builds one synthetic scene and measures it in two ways. The frame benchmarks tick an engine
// inside this process after a warm-up and wait for the GPU each time, so a frame counts only once
// it is finished. The cold start cannot be repeated within one process, so the program spawns
// itself with a special flag, and the child times its own start and sends the figure back through
// a pipe. Both ways share the environment set-up, the render options and BenchScene.
extern char** environ;

namespace {
using namespace dj;

using bench::NowMs;
using bench::ProcessCpuMs;

// Owns the meshes and materials, while the scene's components are handed plain pointers to them,
// so it must stay alive as long as the engine ticks. Holding them by unique_ptr keeps those
// pointers valid when the vectors grow.
struct BenchScene {
  std::vector<std::unique_ptr<Mesh>> meshes;
  std::vector<std::unique_ptr<Material>> materials;
  int triangles = 0;

  void Build(Scene& scene) {
    SceneObject* camObj = scene.CreateObject("Main Camera");
    camObj->SetTag("MainCamera");
    camObj->transform().SetPosition({0, 9, -26});
    camObj->transform().LookAt({0, 0, 4});
    camObj->AddComponent<Camera>()->farClipPlane = 300;

    auto add = [&](const char* name, Mesh* mesh, Material* mat, Vector3 at, Vector3 euler = {}) {
      SceneObject* o = scene.CreateObject(name);
      o->transform().SetPosition(at);
      o->transform().SetEulerAngles(euler);
      o->AddComponent<MeshFilter>()->sharedMesh = mesh;
      o->AddComponent<MeshRenderer>()->SetSharedMaterial(mat);
      // Counts per placed object, not per mesh, because many props share one mesh.
      triangles += mesh->triangleCount();
    };
    auto keepMesh = [&](std::unique_ptr<Mesh> m) {
      meshes.push_back(std::move(m));
      return meshes.back().get();
    };
    auto keepMat = [&](Color c) {
      materials.push_back(std::make_unique<Material>(Material::Shader::Lit, c));
      return materials.back().get();
    };
    Mesh* ground = keepMesh(Geometry::Plane(80, 80, 40));  // fine cells: vertex-lit pools stay round
    Mesh* box = keepMesh(Geometry::Box({1.6f, 1.6f, 1.6f}));
    Mesh* sphere = keepMesh(Geometry::Sphere(0.9f, 16, 24));      // 720 triangles
    Mesh* wheel = keepMesh(Geometry::Wheel(0.6f, 0.4f, 24, 0.05f));
    Mesh* cyl = keepMesh(Geometry::Cylinder(0.5f, 2.5f, 24));
    Material* mats[] = {keepMat({0.8f, 0.2f, 0.2f, 1}), keepMat({0.2f, 0.6f, 0.9f, 1}), keepMat({0.9f, 0.8f, 0.2f, 1}),
                        keepMat({0.3f, 0.8f, 0.3f, 1}), keepMat({0.7f, 0.7f, 0.75f, 1})};
    add("Ground", ground, mats[4], {0, 0, 0});
    Mesh* shapes[] = {sphere, wheel, cyl, box};
    int i = 0;
    // Fills rows of nine props until the total, ground included, reaches 20,000. Both loops test
    // the count, so filling stops mid-row and overshoots by less than one prop. For i = 10, z = 1
    // and x = -3, which gives a cylinder at (-9.6, 1.25, -0.8) turned by 170 degrees.
    for (int z = 0; triangles < 20000; ++z)
      for (int x = -4; x <= 4 && triangles < 20000; ++x, ++i) {
        Mesh* m = shapes[i % 4];
        add("Prop", m, mats[i % 4], {x * 3.2f, m == cyl ? 1.25f : 0.9f, z * 3.2f - 4}, {0, i * 17.0f, 0});
      }
    auto light = [&](Light::Type type, Vector3 at, Vector3 lookAt, Color c, float intensity) {
      SceneObject* o = scene.CreateObject("Light");
      o->transform().SetPosition(at);
      o->transform().LookAt(lookAt);
      auto* l = o->AddComponent<Light>();
      l->type = type;
      l->color = c;
      l->intensity = intensity;
      l->range = 18;
      l->spotAngle = 50;
      // Only the directional light casts shadows, so the frame pays for shadows from one light.
      if (type == Light::Type::Directional) l->shadows = Light::Shadows::Soft;
    };
    light(Light::Type::Directional, {0, 20, -10}, {5, 0, 10}, {1, 0.95f, 0.85f, 1}, 0.8f);
    const Color show[] = {{1, 0.2f, 0.6f, 1}, {0.2f, 0.5f, 1, 1}, {1, 0.8f, 0.2f, 1}, {0.3f, 1, 0.4f, 1},
                          {1, 0.3f, 0.2f, 1}, {0.7f, 0.3f, 1, 1}, {0.2f, 1, 1, 1}};
    // Even k gives four point lights and odd k three spots, in two staggered rows: k = 0 is a
    // point light at x = -13.5, z = 0, and k = 1 a spot at x = -9, z = 8.
    for (int k = 0; k < 7; ++k) {
      float x = (k - 3) * 4.5f, z = (k % 2) * 8.0f;
      light(k % 2 ? Light::Type::Spot : Light::Type::Point, {x, 4, z}, {x, 0, z + 2}, show[k], 1.6f);
    }
  }
};

// Has to run before RenderModule::Create, since SDL and llvmpipe read these variables while the
// video driver and context are being set up. Values already in the environment are overwritten.
void SetUpEnv() {
  setenv("LP_NUM_THREADS", "2", 1);
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
}

RenderModule::Options BenchOptions() {
  RenderModule::Options o;
  o.backend = RenderModule::Backend::Offscreen;
  o.width = 1280;
  o.height = 720;
  // With vsync on, a frame could be held back to the display's refresh and the time would no
  // longer show the work done.
  o.vsync = false;
  return o;
}

/// `level` < 0: the starting level the module picks (or DJ_BENCH_QUALITY).
void RenderFrame(benchmark::State& state, int level) {
  SetUpEnv();
  auto module = RenderModule::Create(BenchOptions());
  if (!module->hasGpu()) {
    state.SkipWithError("no OpenGL context");
    return;
  }
  Engine engine;
  engine.AddModule(module.get());
  RenderSettings::Reset();
  // An explicit level wins; the environment variable is consulted only for a negative one. atoi
  // turns text that is not a number into level 0.
  if (level >= 0) QualitySettings::SetQualityLevel(level);
  else if (const char* q = std::getenv("DJ_BENCH_QUALITY")) QualitySettings::SetQualityLevel(std::atoi(q));
  BenchScene scene;
  scene.Build(engine.activeScene());
  for (int i = 0; i < 3; ++i) engine.Tick(1.0 / 60);  // warm up: uploads, shader compiles
  // Drains the warm-up work so that it is charged neither to the first timed frame nor to the CPU
  // baseline taken next.
  module->WaitForGpu();
  const double cpu0 = ProcessCpuMs();
  for (auto _ : state) {
    engine.Tick(1.0 / 60);
    // Without this wait the loop could time the submission of a frame instead of its completion.
    module->WaitForGpu();
  }
  // The guard avoids a division by zero when no iteration ran. CPU time adds up over threads, so
  // it can exceed the wall time of a frame.
  if (state.iterations() > 0)
    state.counters[level == 3 ? "render_frame_cpu_ms_llvmpipe_high" : "render_frame_cpu_ms_llvmpipe"] =
        (ProcessCpuMs() - cpu0) / state.iterations();
  state.SetLabel(QualitySettings::current().name);
  state.counters["triangles"] = scene.triangles;
  state.counters["draw_calls"] = module->stats().drawCalls;
  if (const char* shot = std::getenv("DJ_BENCH_SCREENSHOT")) module->SaveScreenshot(shot);
  engine.RemoveModule(module.get());
}

/// One cold start in this process: prints the milliseconds and exits.
int ColdStartChild() {
  SetUpEnv();
  // The clock starts inside the child, so process launch and dynamic linking are not part of the
  // figure.
  double t0 = NowMs();
  auto module = RenderModule::Create(BenchOptions());
  // Any non-zero exit code makes the parent skip the benchmark.
  if (!module->hasGpu()) return 2;
  Engine engine;
  engine.AddModule(module.get());
  BenchScene scene;
  scene.Build(engine.activeScene());
  engine.Tick(1.0 / 60);
  module->WaitForGpu();
  double ms = NowMs() - t0;
  std::printf("%.3f\n", ms);
  // stdout is a pipe here and therefore fully buffered; flushing sends the number before teardown
  // starts.
  std::fflush(stdout);
  engine.RemoveModule(module.get());
  return 0;
}

void ColdStart(benchmark::State& state) {
  for (auto _ : state) {
    int fds[2];
    if (pipe(fds) != 0) {
      state.SkipWithError("pipe failed");
      return;
    }
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // The child's stdout becomes the write end of the pipe, so its printf reaches the parent.
    posix_spawn_file_actions_adddup2(&fa, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&fa, fds[0]);
    char self[] = "/proc/self/exe";
    char flag[] = "--cold-start-child";
    char* argv[] = {self, flag, nullptr};
    pid_t pid = 0;
    int rc = posix_spawn(&pid, "/proc/self/exe", &fa, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&fa);
    // The parent must drop its own write end: otherwise read would never see end of file and would
    // hang if the child died without printing.
    close(fds[1]);
    if (rc != 0) {
      close(fds[0]);
      state.SkipWithError("spawn failed");
      return;
    }
    char buf[64] = {};
    // Reading one byte less than the buffer holds leaves a terminating zero for atof.
    ssize_t n = read(fds[0], buf, sizeof buf - 1);
    close(fds[0]);
    int status = 0;
    // Reaps the child and fetches its exit status, which is checked along with the byte count.
    waitpid(pid, &status, 0);
    if (n <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("cold start child failed (no GL context?)");
      return;
    }
    // The child prints milliseconds and the library wants seconds: "250.000" becomes 0.25.
    state.SetIterationTime(std::atof(buf) / 1000.0);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Handled before the benchmark library sees the arguments, so a child runs one cold start and
  // never the benchmarks themselves.
  if (argc > 1 && std::strcmp(argv[1], "--cold-start-child") == 0) return ColdStartChild();
  benchmark::RegisterBenchmark("render_frame_ms_llvmpipe", RenderFrame, -1)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark("render_frame_ms_llvmpipe_high", RenderFrame, 3)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark("cold_start_to_first_frame_ms", ColdStart)
      ->Unit(benchmark::kMillisecond)
      ->UseManualTime()
      ->Iterations(3);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
