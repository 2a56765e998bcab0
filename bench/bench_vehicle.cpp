// Vehicle benchmarks: the sample car on the test track under the full controller, driven
// headless by scripted input (0-100 km/h, speed after a minute, braking from 100 km/h
// with ABS, drift while parked), and the cost of one physics step per vehicle with 50
// cars driving at once.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "platform/audio/AudioLoaders.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/data/DataModule.h"
#include "platform/data/Templates.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/Rigidbody.h"
#include "vehicle/controller/ZVK_CarControllerV4.h"
#include "vehicle/controls/ZVK_InputManager.h"

namespace {

constexpr double kStep = 0.02;  // s: one physics step per frame

/// An engine with physics and the game's data files.
struct World {
  World() {
    dj::Log::SetEcho(false);
    dj::Paths::SetAssets(DJ_SOURCE_ASSETS);
    dj::AudioLoaders::Register();
    dj::InstallSceneFiles(engine);
  }
  ~World() { dj::Log::SetEcho(true); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Tick(kStep);
  }
  dj::ZVK_Inputs& Input() { return dj::ZVK_InputManager::Instance()->inputs; }

  dj::Engine engine;
  dj::PhysicsModule physics{engine};
};

/// The player car of a freshly loaded test track, settled for one second.
dj::ZVK_CarControllerV4* LoadTrack(World& w) {
  if (!w.engine.LoadSceneNow("TestTrack")) return nullptr;
  dj::SceneObject* player = w.engine.FindWithTag("Player");
  dj::ZVK_CarControllerV4* car = player ? player->GetComponent<dj::ZVK_CarControllerV4>() : nullptr;
  if (car) w.Frames(50);
  return car;
}

void CarDrive(benchmark::State& state) {
  double t100 = -1, speed60 = 0, brake = -1, drift = -1;
  for (auto _ : state) {
    // Parked for 10 s.
    {
      World w;
      dj::ZVK_CarControllerV4* car = LoadTrack(w);
      if (!car) {
        state.SkipWithError("TestTrack did not load");
        return;
      }
      const dj::Vector3 start = car->transform().position();
      w.Frames(500);
      drift = dj::Vector3::Distance(car->transform().position(), start);
    }
    // Full throttle from rest for 60 s (automatic gearbox).
    {
      World w;
      dj::ZVK_CarControllerV4* car = LoadTrack(w);
      w.Input().throttleInput = 1;
      for (int i = 1; i <= 3000; ++i) {
        w.engine.Tick(kStep);
        if (t100 < 0 && car->speed >= 100) t100 = i * kStep;
      }
      speed60 = car->speed;
    }
    // Full brake with ABS from 100 km/h.
    {
      World w;
      dj::ZVK_CarControllerV4* car = LoadTrack(w);
      w.Input().throttleInput = 1;
      for (int i = 0; i < 3000 && car->speed < 100; ++i) w.engine.Tick(kStep);
      w.Input().throttleInput = 0;
      w.Input().brakeInput = 1;
      const dj::Vector3 start = car->transform().position();
      for (int i = 0; i < 3000 && car->speed > 0.5f; ++i) w.engine.Tick(kStep);
      brake = dj::Vector3::Distance(car->transform().position(), start);
    }
  }
  state.counters["car_0_100_kmh_s"] = t100;
  state.counters["car_speed_after_60s_kmh"] = speed60;
  state.counters["car_brake_100_0_m"] = brake;
  state.counters["car_rest_drift_m"] = drift;
}

/// One frame with one physics step for 50 cars driving on a flat floor, timed per car.
void CarStep(benchmark::State& state) {
  constexpr int kCars = 50;
  World w;
  dj::SceneObject* ground = w.engine.activeScene().CreateObject("Ground");
  auto* box = ground->AddComponent<dj::BoxCollider>();
  box->center = {0, -0.5f, 0};
  box->size = {4000, 1, 4000};
  dj::SceneObject* prefab = dj::Templates::Get("Vehicles/SampleCar");
  if (!prefab) {
    state.SkipWithError("sample car template did not load");
    return;
  }
  for (int i = 0; i < kCars; ++i) {
    const float x = static_cast<float>(i % 10) * 8 - 36;
    const float z = static_cast<float>(i / 10) * 12 - 1500;
    w.engine.Instantiate(*prefab, dj::Vector3(x, 0.02f, z), dj::Quaternion::identity());
  }
  w.Input().throttleInput = 0.7f;
  w.Input().steerInput = 0.05f;
  w.Frames(100);  // everything created, settled and moving
  for (auto _ : state) {
    const auto begin = std::chrono::steady_clock::now();
    w.engine.Tick(kStep);
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - begin).count() / kCars);
  }
}

}  // namespace

BENCHMARK(CarDrive)->Name("car_drive")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(CarStep)->Name("car_step_us")->UseManualTime()->Iterations(500)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
