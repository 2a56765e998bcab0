// Physics benchmarks: the cost of a wheel-collider vehicle per fixed step (100 test chassis on
// flat ground) against Bullet's own ray-cast vehicle with the same chassis, and the
// plausibility figures of the test chassis.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "../tests/platform/physics/Plausibility.h"
#include "peer/RaycastVehiclePeer.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

using namespace dj;
using namespace dj::testrig;

// Two parallel drive loops, one over Chassis objects in a Track scene and one over a
// RaycastVehiclePeer, share the vehicle count, step length, cruise speed and Throttle, so their
// times can be compared. Each gives its vehicles 150 untimed steps to get moving, then times the
// physics step alone and reports the time per vehicle. The remaining functions run a test-rig
// manoeuvre once and publish its result as a counter, where the elapsed time matters little.
constexpr int kVehicles = 100;
constexpr float kCruise = 15;     // m/s
constexpr float kSteer = 5.7f;    // degrees, a wide circle
constexpr float kDt = 0.02f;

/// Torque or force towards the cruise speed: every vehicle keeps driving in a circle.
float Throttle(float speed, float maxValue) { return std::clamp((kCruise - speed) * 0.25f, 0.0f, 1.0f) * maxValue; }

void WheelVehicleStep(benchmark::State& state) {
  Track t;
  BuildGround(t.scene());
  std::vector<Chassis> cars;
  for (int i = 0; i < kVehicles; ++i) {
    // A 10 by 10 grid at 30 m spacing keeps the circling cars apart: car 37 starts at x = 7 * 30 -
    // 300 = -90, z = 3 * 30 - 300 = -210.
    const float x = static_cast<float>(i % 10) * 30.0f - 300, z = static_cast<float>(i / 10) * 30.0f - 300;
    cars.push_back(BuildChassis(t.scene(), Vector3(x, ChassisSpec().RestHeight(), z)));
    cars.back().SetSteer(kSteer);
  }
  PhysicsWorld& world = t.scene().Extension<PhysicsWorld>();
  auto drive = [&] {
    for (Chassis& c : cars) c.SetMotor(0, Throttle(c.body->velocity().magnitude(), 800));
  };
  for (int i = 0; i < 150; ++i) {  // settle and get going
    drive();
    world.Step(kDt);
    world.DeliverEvents();
  }
  for (auto _ : state) {
    drive();
    const auto start = std::chrono::steady_clock::now();
    world.Step(kDt);
    world.DeliverEvents();
    const auto end = std::chrono::steady_clock::now();
    // Dividing by the vehicle count makes the result a cost per vehicle: a 1 ms step reports 10
    // us. The drive() call stays outside the measured span.
    state.SetIterationTime(std::chrono::duration<double>(end - start).count() / kVehicles);
  }
  // A stalled or toppled car would make the step time meaningless, so the run is rejected below
  // 7.5 m/s or when a chassis leans more than about 26 degrees.
  for (const Chassis& c : cars)
    if (c.body->velocity().magnitude() < 0.5f * kCruise || c.root->transform().up().y < 0.9f) {
      state.SkipWithError("a wheel-collider vehicle stopped driving");
      break;
    }
}

void BulletRaycastVehicleStep(benchmark::State& state) {
  RaycastVehiclePeer peer(kVehicles);
  auto drive = [&] {
    // The peer takes its drive input as 800 / 0.35, about 2286 at full throttle, and its steering
    // in radians.
    for (int i = 0; i < peer.count(); ++i) peer.SetInputs(i, Throttle(peer.Speed(i), 800 / 0.35f), kSteer * kDeg2Rad);
  };
  for (int i = 0; i < 150; ++i) {
    drive();
    peer.Step(kDt);
  }
  for (auto _ : state) {
    drive();
    const auto start = std::chrono::steady_clock::now();
    peer.Step(kDt);
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count() / kVehicles);
  }
  for (int i = 0; i < peer.count(); ++i)
    if (peer.Speed(i) < 0.5f * kCruise) {
      state.SkipWithError("a ray-cast vehicle stopped driving");
      break;
    }
}

void RestDrift(benchmark::State& state) {
  RestResult r;
  for (auto _ : state) r = RestOnFlat();
  state.counters["rest_drift_m"] = r.drift;
}

void SlopeBrake(benchmark::State& state) {
  float d = 0;
  for (auto _ : state) d = SlopeBrakeDrift();
  state.counters["slope_brake_drift_m"] = d;
}

void Brake100(benchmark::State& state) {
  BrakeResult r;
  for (auto _ : state) r = BrakeFrom100();
  state.counters["brake_100_0_m"] = r.distance;
}

void Skidpad(benchmark::State& state) {
  SkidPadResult r;
  for (auto _ : state) r = SkidPad();
  state.counters["skidpad_lateral_g"] = r.maxLateral / kG;
}

// Initialising this constant registers everything before main runs, so BENCHMARK_MAIN finds the
// list already filled.
const bool kRegistered = [] {
  benchmark::RegisterBenchmark("wheel_vehicle_step_us", WheelVehicleStep)
      ->UseManualTime()
      ->Iterations(1000)  // each iteration steps all 100 vehicles
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("bullet_raycast_vehicle_step_us", BulletRaycastVehicleStep)
      ->UseManualTime()
      ->Iterations(1000)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("physics_rest_drift", RestDrift)->Iterations(1)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("physics_slope_brake", SlopeBrake)->Iterations(1)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("physics_brake_100_0", Brake100)->Iterations(1)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("physics_skidpad", Skidpad)->Iterations(1)->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
