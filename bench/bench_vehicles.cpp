// The six DJ vehicles' figures, each driven headless on the test track by scripted input
// in place of the sample car: 0-100 km/h, top speed (the most within a minute of full
// throttle), braking 100-0 km/h, drift while parked and a full-lock turn at 60 km/h (its
// radius and the most the body leaned). Written as vehicle_<id>_... into the bench results.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/audio/AudioLoaders.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/data/DataModule.h"
#include "platform/data/Templates.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/Rigidbody.h"
#include "vehicle/controller/ZVK_CarControllerV4.h"
#include "vehicle/controls/ZVK_InputManager.h"

namespace {

constexpr float kStep = 0.02f;  // s: one physics step per frame

struct Track {
  Track() {
    dj::Log::SetEcho(false);
    dj::Paths::SetAssets(DJ_SOURCE_ASSETS);
    dj::AudioLoaders::Register();
    dj::InstallSceneFiles(engine);
  }
  ~Track() { dj::Log::SetEcho(true); }

  /// The test track with vehicle `id` where the sample car stood, settled for a second.
  dj::ZVK_CarControllerV4* Load(const std::string& id) {
    if (!engine.LoadSceneNow("TestTrack")) return nullptr;
    dj::SceneObject* sample = engine.FindWithTag("Player");
    dj::SceneObject* prefab = dj::Templates::Get("Vehicles/" + id);
    if (!sample || !prefab) return nullptr;
    const dj::Vector3 at = sample->transform().position();
    engine.DestroyImmediate(sample);
    dj::SceneObject* car = engine.Instantiate(*prefab, at, dj::Quaternion::identity());
    Frames(50);
    return car ? car->GetComponent<dj::ZVK_CarControllerV4>() : nullptr;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Tick(kStep);
  }
  dj::ZVK_Inputs& Input() { return dj::ZVK_InputManager::Instance()->inputs; }

  dj::Engine engine;
  dj::PhysicsModule physics{engine};
};

struct Figures {
  double t100 = -1, top = 0, brake = -1, drift = -1, radius = -1, lean = 0;
};

Figures Measure(const std::string& id) {
  Figures f;
  {  // Parked for 10 s, then a minute of full throttle.
    Track t;
    dj::ZVK_CarControllerV4* car = t.Load(id);
    if (!car) return f;
    const dj::Vector3 start = car->transform().position();
    t.Frames(500);
    f.drift = dj::Vector3::Distance(car->transform().position(), start);
    t.Input().throttleInput = 1;
    for (int i = 1; i <= 3000; ++i) {
      t.engine.Tick(kStep);
      if (f.t100 < 0 && car->speed >= 100) f.t100 = i * kStep;
      f.top = std::max(f.top, static_cast<double>(car->speed));
    }
  }
  {  // Full brake from 100 km/h.
    Track t;
    dj::ZVK_CarControllerV4* car = t.Load(id);
    t.Input().throttleInput = 1;
    for (int i = 0; i < 3000 && car->speed < 100; ++i) t.engine.Tick(kStep);
    t.Input().throttleInput = 0;
    t.Input().brakeInput = 1;
    const dj::Vector3 start = car->transform().position();
    for (int i = 0; i < 3000 && car->speed > 0.5f; ++i) t.engine.Tick(kStep);
    f.brake = dj::Vector3::Distance(car->transform().position(), start);
  }
  {  // Full lock at 60 km/h for 8 s, the throttle holding the speed.
    Track t;
    dj::ZVK_CarControllerV4* car = t.Load(id);
    t.Input().throttleInput = 1;
    for (int i = 0; i < 3000 && car->speed < 60; ++i) t.engine.Tick(kStep);
    t.Input().steerInput = 1;
    double yaw = 0, speed = 0;
    for (int i = 0; i < 400; ++i) {
      t.Input().throttleInput = car->speed < 60 ? 0.7f : 0.0f;
      t.engine.Tick(kStep);
      const dj::Vector3 up = car->transform().rotation() * dj::Vector3::up();
      f.lean = std::max(f.lean, std::acos(std::clamp(static_cast<double>(up.y), -1.0, 1.0)) * 57.29578);
      if (i >= 200) {  // the second half: a steady circle
        yaw += std::fabs(car->Rigid()->angularVelocity().y) * kStep;
        speed += car->Rigid()->velocity().magnitude() * kStep;
      }
    }
    if (yaw > 1e-3) f.radius = speed / yaw;
  }
  return f;
}

void VehicleFigures(benchmark::State& state, const char* id) {
  Figures f;
  for (auto _ : state) f = Measure(id);
  const std::string p = std::string("vehicle_") + id + "_";
  state.counters[p + "0_100_s"] = f.t100;
  state.counters[p + "top_kmh"] = f.top;
  state.counters[p + "brake_100_0_m"] = f.brake;
  state.counters[p + "rest_drift_m"] = f.drift;
  state.counters[p + "turn_60_radius_m"] = f.radius;
  state.counters[p + "turn_60_lean_deg"] = f.lean;
}

}  // namespace

BENCHMARK_CAPTURE(VehicleFigures, DJHatch, "DJHatch")->Name("vehicle_DJHatch_figures_ms")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(VehicleFigures, DJPickup, "DJPickup")->Name("vehicle_DJPickup_figures_ms")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(VehicleFigures, DJCoupe, "DJCoupe")->Name("vehicle_DJCoupe_figures_ms")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(VehicleFigures, DJSUV, "DJSUV")->Name("vehicle_DJSUV_figures_ms")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(VehicleFigures, DJBus, "DJBus")->Name("vehicle_DJBus_figures_ms")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(VehicleFigures, DJTruck, "DJTruck")->Name("vehicle_DJTruck_figures_ms")->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
