// Damage benchmarks on the sample car's body (8,709 vertices, the densest vehicle mesh):
// the cost of one impact as the frame pays it (the dent written into the target data plus
// the damage update that moves the visible mesh and recomputes its normals and bounds),
// the two halves apart, one repair frame, and the one-time octree build of the first hit.
#include <benchmark/benchmark.h>

#include <chrono>

#include "damage/ZVK_DamageDeformation.h"
#include "platform/audio/AudioLoaders.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/data/DataModule.h"
#include "platform/data/Templates.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsModule.h"
#include "vehicle/controller/ZVK_CarControllerV4.h"

namespace {

using Clock = std::chrono::steady_clock;

struct World {
  World() {
    dj::Log::SetEcho(false);
    dj::Paths::SetAssets(DJ_SOURCE_ASSETS);
    dj::AudioLoaders::Register();
    dj::InstallSceneFiles(engine);
    dj::SceneObject* ground = engine.activeScene().CreateObject("Ground");
    auto* box = ground->AddComponent<dj::BoxCollider>();
    box->center = {0, -0.5f, 0};
    box->size = {400, 1, 400};
    if (dj::SceneObject* prefab = dj::Templates::Get("Vehicles/SampleCar"))
      car = engine.Instantiate(*prefab, dj::Vector3(0, 0.02f, 0), dj::Quaternion::identity())
                ->GetComponent<dj::ZVK_CarControllerV4>();
    for (int i = 0; i < 10; ++i) engine.Tick(0.02);
    if (car) car->damage.Initialize(*car);
  }
  ~World() { dj::Log::SetEcho(true); }
  /// A point on the nose, moving across it from hit to hit.
  dj::Vector3 HitPoint(int i) const {
    return car->transform().TransformPoint({-0.6f + 0.12f * static_cast<float>(i % 11), 0.6f, 2.1f});
  }
  void Hit(int i) { dj::ZVK_DamageOps::OnCollisionWithRay(car->damage, 1.5f, HitPoint(i)); }

  dj::Engine engine;
  dj::PhysicsModule physics{engine};
  dj::ZVK_CarControllerV4* car = nullptr;
};

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

void Impact(benchmark::State& state) {
  World w;
  if (!w.car) {
    state.SkipWithError("sample car template did not load");
    return;
  }
  const auto o0 = Clock::now();
  w.Hit(0);  // the first hit builds the octrees
  const double octree = Seconds(o0, Clock::now());
  w.car->damage.UpdateDamage();
  int i = 1;
  double dent = 0, apply = 0;
  for (auto _ : state) {
    const auto a = Clock::now();
    w.Hit(i++);
    const auto b = Clock::now();
    w.car->damage.UpdateDamage();
    const auto c = Clock::now();
    dent += Seconds(a, b);
    apply += Seconds(b, c);
    state.SetIterationTime(Seconds(a, c));
    if (i % 20 == 0) {  // keep the body from filling up with dents
      w.car->damage.repairNow = true;
      w.car->damage.UpdateRepair();
    }
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["damage_dent_us"] = dent / n * 1e6;
  state.counters["damage_apply_us"] = apply / n * 1e6;
  state.counters["damage_first_hit_octree_ms"] = octree * 1e3;
}

void RepairFrame(benchmark::State& state) {
  World w;
  if (!w.car) {
    state.SkipWithError("sample car template did not load");
    return;
  }
  w.car->damage.deformationMode = dj::ZVK_Damage::DeformationMode::Accurate;
  for (int i = 0; i < 11; ++i) w.Hit(i);
  for (int i = 0; i < 60; ++i) w.engine.Tick(0.02);
  for (auto _ : state) {
    w.car->damage.repaired = false;
    w.car->damage.repairNow = true;
    const auto a = Clock::now();
    w.car->damage.UpdateRepair();
    state.SetIterationTime(Seconds(a, Clock::now()));
  }
}

}  // namespace

BENCHMARK(Impact)->Name("damage_impact_us")->UseManualTime()->Iterations(400)->Unit(benchmark::kMicrosecond);
BENCHMARK(RepairFrame)->Name("damage_repair_frame_us")->UseManualTime()->Iterations(200)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
