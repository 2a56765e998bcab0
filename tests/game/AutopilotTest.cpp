// Every level can be finished in its time by a simple autopilot that follows the course's
// centre line (tests/game/routes/<Level>.json, written by tools/scenegen with the scene), at
// the route's target speeds, with the three-star time reached. Drives the real scene
// in-process through the input actions, as a player's keys would.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Game.h"
#include "flow/FallReset.h"
#include "flow/FinishTrigger.h"
#include "flow/LevelTimer.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/data/prefs/Prefs.h"
#include "platform/input/InputInjector.h"
#include "platform/physics/Rigidbody.h"

namespace dj {
namespace {

namespace fs = std::filesystem;

// Reads the recorded routes when the tests are registered and makes one test of each. A test
// starts the real game headless on the route's scene and then loops: run a frame, find the car,
// pick the waypoint to aim for, and inject steering, throttle and brake for the next frame. The
// loop ends when the finish trigger stops timing or the frame limit is reached, and the elapsed
// time and saved stars are checked.
struct Route {
  std::string scene;
  float time = 0;
  int length = 0;
  std::vector<std::array<float, 4>> points;  // x, y, z, km/h
};

std::vector<Route> Routes() {
  std::vector<Route> out;
  const fs::path dir = fs::path(DJ_TEST_DATA) / "routes";
  // Runs while tests are being registered, when no test could report a failure, so a missing
  // directory just gives an empty list.
  if (!fs::exists(dir)) return out;
  for (const auto& e : fs::directory_iterator(dir)) {
    std::ifstream in(e.path());
    nlohmann::json j = nlohmann::json::parse(in);
    Route r;
    r.scene = j["scene"];
    r.time = j["time"];
    r.length = j["length"];
    for (const auto& p : j["points"]) r.points.push_back({p[0], p[1], p[2], p[3]});
    out.push_back(std::move(r));
  }
  // Directory order is unspecified. The number after "Level" is compared as a number, so Level10
  // comes after Level2.
  std::sort(out.begin(), out.end(), [](const Route& a, const Route& b) {
    return std::stoi(a.scene.substr(5)) < std::stoi(b.scene.substr(5));
  });
  return out;
}

class Autopilot : public ::testing::TestWithParam<Route> {};

TEST_P(Autopilot, FinishesInTimeWithThreeStars) {
  const Route& route = GetParam();
  // Scene name and process id keep parallel runs from sharing a store. Any leftover file is
  // removed, because stars saved earlier would hide a poor run.
  const std::string prefs = (fs::temp_directory_path() / ("dj-autopilot-" + route.scene + "-" + std::to_string(::getpid()) + ".sqlite3")).string();
  fs::remove(prefs);
  CommandLine opts;
  opts.headless = true;
  opts.scene = route.scene;
  opts.prefs = prefs;
  Game game(opts);
  ASSERT_TRUE(game.Start());
  Time::SetTimeScale(1);
  Engine& engine = Engine::Get();
  auto* finish = FindObjectOfType<FinishTrigger>();
  auto* timer = FindObjectOfType<LevelTimer>();
  auto* falls = FindObjectOfType<FallReset>();
  ASSERT_TRUE(finish && timer);
  EXPECT_EQ(finish->levelNumber, std::stoi(route.scene.substr(5))) << "the finish pays the scene's own level";

  size_t next = 0;
  int resets = 0;
  // Allows 5 s beyond the route's time at 60 frames a second: a limit of 90 s gives 5700 frames. A
  // slow run can then still finish and report its time.
  const int maxFrames = static_cast<int>((route.time + 5) * 60);
  int frame = 0;
  for (; frame < maxFrames && finish->isTiming; ++frame) {
    game.Frame();
    SceneObject* car = engine.FindWithTag("Player");
    if (!car) continue;
    const Vector3 p = car->transform().position();
    const Vector3 f = car->transform().forward();
    if (falls && falls->resets != resets) {
      // Put back after a fall: go on from the waypoint nearest to the car.
      resets = falls->resets;
      float best = 1e30f;
      for (size_t i = 0; i < route.points.size(); ++i) {
        const float dx = route.points[i][0] - p.x, dz = route.points[i][2] - p.z;
        // Squared distance on the ground plane is enough to compare, and height is left out.
        if (dx * dx + dz * dz < best) best = dx * dx + dz * dz, next = i;
      }
    }
    // Past waypoints (near, or behind the car) are dropped; aim a little ahead.
    while (next + 1 < route.points.size()) {
      const auto& w = route.points[next];
      const float dx = w[0] - p.x, dz = w[2] - p.z;
      const float d2 = dx * dx + dz * dz;
      // A waypoint is passed within 6 m (36 squared), or when it lies behind the car and within 20
      // m (400 squared). The negative dot product with the forward vector means behind. The 20 m
      // bound keeps the car from skipping distant points on a course that turns back.
      if (d2 < 36.0f || (d2 < 400.0f && dx * f.x + dz * f.z < 0)) ++next;
      else break;
    }
    const auto& w = route.points[std::min(next + 1, route.points.size() - 1)];
    const float dx = w[0] - p.x, dz = w[2] - p.z;
    const float heading = std::atan2(f.x, f.z), want = std::atan2(dx, dz);
    // Wrapped below into half a turn either way: wanting 170 degrees while heading -170 gives 340,
    // which becomes -20, the short way round.
    float err = want - heading;
    while (err > M_PI) err -= 2 * M_PI;
    while (err < -M_PI) err += 2 * M_PI;
    const auto* body = car->GetComponent<Rigidbody>();
    const float kmh = body ? body->velocity().magnitude() * 3.6f : 0;
    // Gentler steering at speed, as a driver would.
    const float steer = std::clamp(err / 0.45f / (1.0f + kmh / 60.0f), -1.0f, 1.0f);
    // The slowest target within braking distance (at 7 m/s², plus 15 m) ahead.
    const float v = kmh / 3.6f, reach = v * v / 14.0f + 15.0f;
    float target = route.points[next][3], ahead = 0;
    // Sums segment lengths until the reach is covered. At 72 km/h, or 20 m/s, the reach is 400 /
    // 14 + 15, about 43.6 m, so a slow corner inside that stretch already lowers the target.
    for (size_t i = next; i + 1 < route.points.size() && ahead < reach; ++i) {
      const auto &a = route.points[i], &b = route.points[i + 1];
      ahead += std::hypot(b[0] - a[0], b[2] - a[2]);
      target = std::min(target, b[3]);
    }
    if (std::getenv("DJ_AUTOPILOT_TRACE") && frame % 60 == 0)
      std::printf("t=%d p=(%.1f %.1f %.1f) wp=%zu/%zu v=%.0f target=%.0f steer=%.2f\n", frame / 60, p.x, p.y, p.z,
                  next, route.points.size(), kmh, route.points[next][3], steer);
    InputInjector::ActionValue("Steering", steer);
    InputInjector::ActionValue("Throttle", kmh < target ? 1.0f : 0.0f);
    // Between the target and 6 km/h above it the car coasts, which keeps throttle and brake from
    // alternating every frame.
    InputInjector::ActionValue("Brake", kmh > target + 6 ? 1.0f : 0.0f);
  }
  // Read before the game is finished, while the scene that owns the trigger still exists.
  const float elapsed = finish->levelTimer;
  const int stars = Prefs::GetInt("LevelStars_" + route.scene.substr(5), 0);
  std::printf("| %s | %d m | %.1f s | %.1f s | 3 stars under %.1f s | %d | %d resets |\n", route.scene.c_str(),
              route.length, elapsed, route.time, route.time * (1 - 0.66f), finish->rewardAmount,
              falls ? falls->resets : 0);
  EXPECT_FALSE(finish->isTiming) << route.scene << ": not finished in " << route.time << " s";
  EXPECT_LE(elapsed, route.time);
  EXPECT_EQ(stars, 3) << route.scene << ": " << elapsed << " s of " << route.time;
  // The game is shut down first, so the store is no longer in use when its file is deleted.
  game.Finish();
  fs::remove(prefs);
}

INSTANTIATE_TEST_SUITE_P(Levels, Autopilot, ::testing::ValuesIn(Routes()),
                         [](const auto& info) { return info.param.scene; });

}  // namespace
}  // namespace dj
