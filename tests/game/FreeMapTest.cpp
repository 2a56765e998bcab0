// The free maps with their traffic, run as the player finds them: cars keep moving without
// a pile-up at the junctions (no car stands still for a minute), and a taxi ride from the
// rank reaches its destination. The 5-minute run, the other maps' rides and the hour-long
// soak are kept out of the default run (DISABLED_; `make soak` runs the rides and the soak).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "Game.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/physics/Collision.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Rigidbody.h"
#include "world/CarAIController.h"
#include "world/TaxiRide.h"
#include "world/TaxiScript.h"

namespace dj {

/// Counts a traffic car's bumps into other traffic cars (closing at over 2 m/s).
class CarBumps : public Component {
  DJ_TYPE(CarBumps, Component)
 public:
  int bumps = 0;
  Vector3 last;
  void OnCollisionEnter(const Collision& c) override {
    if (!c.gameObject || !c.gameObject->GetComponent<CarAIController>() || c.relativeVelocity.magnitude() < 2) return;
    ++bumps;
    last = transform().position();
  }
};
DJ_REGISTER(CarBumps) {}

namespace {

// Per traffic car (by object): how long it has stood still (< 1 km/h) and its longest
// stand. The taxi waits at its rank between rides by design and is not counted.
struct Watch {
  std::map<const SceneObject*, double> still, longest;
  int nan = 0, lostBelow = 0, maxCars = 0;
  bool countBumps = false;  // give every car a CarBumps (each bump is counted by both cars)
  void Frame(double dt) {
    auto cars = FindObjectsOfType<CarAIController>();
    maxCars = std::max(maxCars, static_cast<int>(cars.size()));
    for (CarAIController* car : cars) {
      SceneObject* o = car->gameObject();
      if (countBumps && !o->GetComponent<CarBumps>()) o->AddComponent<CarBumps>();
      if (o->GetComponent<TaxiScript>()) continue;
      Vector3 p = o->transform().position();
      if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) ++nan;
      if (p.y < -120) ++lostBelow;  // the spawners remove a car below −50 m within a second
      Rigidbody* body = o->GetComponent<Rigidbody>();
      float v = body ? body->velocity().magnitude() * 3.6f : 0;
      double& s = still[o];
      s = v < 1 ? s + dt : 0;
      longest[o] = std::max(longest[o], s);
    }
  }
  /// Cars standing now for longer than `seconds` (a pile-up that has not cleared).
  int StandingLongerThan(double seconds) const {
    int n = 0;
    for (CarAIController* car : FindObjectsOfType<CarAIController>())
      if (auto it = still.find(car->gameObject()); it != still.end() && it->second > seconds) ++n;
    return n;
  }
  int StoodLongerThan(double seconds) const {
    int n = 0;
    for (auto& [o, s] : longest)
      if (s > seconds) ++n;
    return n;
  }
  double Longest() const {
    double m = 0;
    for (auto& [o, s] : longest) m = std::max(m, s);
    return m;
  }
};

class FreeMap : public ::testing::Test {
 protected:
  void SetUp() override {
    prefs = (std::filesystem::temp_directory_path() / ("dj-freemap-" + std::to_string(::getpid()) + ".sqlite3")).string();
    std::filesystem::remove(prefs);
  }
  void TearDown() override { std::filesystem::remove(prefs); }
  std::unique_ptr<Game> Open(const char* scene) {
    CommandLine opts;
    opts.headless = true;
    opts.scene = scene;
    opts.prefs = prefs;
    opts.seed = 7;
    auto game = std::make_unique<Game>(opts);
    EXPECT_TRUE(game->Start());
    Time::SetTimeScale(1);
    return game;
  }
  /// Runs `seconds` of game time watching the traffic; stops early when `until` holds.
  template <class F> void Run(Game& game, Watch& w, double seconds, F until) {
    const int frames = static_cast<int>(seconds * 60);
    for (int i = 0; i < frames && !until(); ++i) {
      game.Frame();
      w.Frame(1.0 / 60);
    }
  }
  /// The destination with the shortest straight line from the taxi (a short ride).
  static int NearestDestination(TaxiRide& ride) {
    Vector3 at = ride.taxi->transform().position();
    int best = 0;
    float d = 1e9f;
    for (size_t i = 0; i < ride.destinations.size(); ++i) {
      float di = Vector3::Distance(at, ride.destinations[i]->transform().position());
      if (di < d) d = di, best = static_cast<int>(i);
    }
    return best;
  }
  std::string prefs;
};

long ResidentKb() {
  std::ifstream f("/proc/self/statm");
  long pages = 0, resident = 0;
  f >> pages >> resident;
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// Where the cars that stood for over a minute are now, and what holds them.
void PrintStuck(Watch& w) {
  for (CarAIController* car : FindObjectsOfType<CarAIController>())
    if (w.longest[car->gameObject()] > 60) {
      Vector3 p = car->transform().position();
      std::printf("  stood %.0f s (now %.0f s): %s at %.1f %.1f %.1f limit %d obstacle %d search %d next %s\n",
                  w.longest[car->gameObject()], w.still[car->gameObject()], car->gameObject()->name().c_str(), p.x, p.y,
                  p.z, car->speedLimit, car->objectDetected, car->CheckPointSearch,
                  car->nextCheckpoint ? car->nextCheckpoint->name().c_str() : "-");
    }
}

void Report(const Watch& w, const char* what) {
  std::printf("[ FreeMap ] %s: %d cars at most, %d stood still for over 60 s (longest stand %.0f s), %d NaN poses, %d below the map\n",
              what, w.maxCars, w.StoodLongerThan(60), w.Longest(), w.nan, w.lostBelow);
}

// Bumps between traffic cars so far, and where the last few happened.
int ReportBumps() {
  int n = 0;
  for (CarBumps* b : FindObjectsOfType<CarBumps>()) {
    n += b->bumps;
    if (b->bumps > 0) std::printf("  bump near %.0f %.0f %.0f\n", b->last.x, b->last.y, b->last.z);
  }
  std::printf("[ FreeMap ] %d bumps between traffic cars (each counted by both; cars removed since are not)\n", n);
  return n;
}

TEST_F(FreeMap, TrafficFlowsAndATaxiRideArrives) {
  auto game = Open("Free");
  Watch w;
  TaxiRide* ride = FindObjectOfType<TaxiRide>();
  ASSERT_NE(ride, nullptr);
  Run(*game, w, 1, [] { return false; });
  ride->GoTo(NearestDestination(*ride));
  Run(*game, w, 80, [&] { return ride->state() == TaxiRide::State::Arrived; });
  EXPECT_EQ(ride->state(), TaxiRide::State::Arrived) << "left " << ride->remaining() << " m";
  EXPECT_LT(Vector3::Distance(ride->taxi->transform().position(), ride->taxi->bestRoute.back()->transform().position()), 15);
  std::printf("[ FreeMap ] taxi ride of %zu checkpoints: %s after %.0f s\n", ride->taxi->bestRoute.size(),
              ride->state() == TaxiRide::State::Arrived ? "arrived" : "not there", Time::timeSinceLevelLoad());
  Run(*game, w, 80 - Time::timeSinceLevelLoad(), [] { return false; });
  Report(w, "80 s on Free");
  EXPECT_GE(w.maxCars, 40);
  EXPECT_EQ(w.StoodLongerThan(60), 0);
  EXPECT_EQ(w.nan, 0);
  game->Finish();
}

// The figure for the notes: five minutes of traffic (15 s of wall time in a release
// build). The lights give each road at most `maxGreen` and clear the junction between
// phases, so no car stands in a queue for a minute, and the cars bump into each other
// seldom (the sensors see most of them coming). Run with --gtest_also_run_disabled_tests.
TEST_F(FreeMap, DISABLED_FiveMinutes) {
  auto game = Open("Free");
  Watch w;
  w.countBumps = true;
  Run(*game, w, 300, [] { return false; });
  Report(w, "5 min on Free");
  PrintStuck(w);
  ReportBumps();
  EXPECT_EQ(w.StoodLongerThan(60), 0);
  EXPECT_EQ(w.nan, 0);
  game->Finish();
}

// Every taxi ride of the other maps, each from the rank on a fresh map: it arrives within
// two minutes (`make soak` runs this; Free's nearest ride is in the default run above).
TEST_F(FreeMap, DISABLED_EveryMapsTaxiRidesArrive) {
  for (const char* map : {"newmap", "riskyroad", "MegaStunt"}) {
    size_t count = 1;
    for (size_t i = 0; i < count; ++i) {
      auto game = Open(map);
      Watch w;
      TaxiRide* ride = FindObjectOfType<TaxiRide>();
      ASSERT_NE(ride, nullptr) << map;
      count = ride->destinations.size();
      Run(*game, w, 1, [] { return false; });
      const float from = Time::timeSinceLevelLoad();
      ride->GoTo(static_cast<int>(i));
      Run(*game, w, 120, [&] { return ride->state() == TaxiRide::State::Arrived; });
      std::printf("[ FreeMap ] %s: taxi to %s (%zu checkpoints): %s after %.0f s\n", map,
                  ride->destinationNames[i].c_str(), ride->taxi->bestRoute.size(),
                  ride->state() == TaxiRide::State::Arrived ? "arrived" : "not there", Time::timeSinceLevelLoad() - from);
      EXPECT_EQ(ride->state(), TaxiRide::State::Arrived) << map << " to " << ride->destinationNames[i] << ": left "
                                                          << ride->remaining() << " m";
      game->Finish();
    }
  }
}

// The other maps' traffic for the notes: two minutes each, then where the cars stand.
TEST_F(FreeMap, DISABLED_EveryMapFlows) {
  for (const char* map : {"newmap", "riskyroad", "MegaStunt", "Free"}) {
    auto game = Open(map);
    Watch w;
    TaxiRide* ride = FindObjectOfType<TaxiRide>();
    ASSERT_NE(ride, nullptr) << map;
    Run(*game, w, 1, [] { return false; });
    ride->GoTo(NearestDestination(*ride));
    Run(*game, w, 120, [] { return false; });
    std::printf("[ FreeMap ] %s: taxi %d, %zu checkpoints, %.0f m left\n", map, static_cast<int>(ride->state()),
                ride->taxi->bestRoute.size(), ride->remaining());
    Report(w, map);
    PrintStuck(w);
    game->Finish();
  }
}

// The soak (`make soak`): an hour of game time on Free with full traffic. No NaN pose, no
// car left below the map, resident memory within 5 % of what it was after ten minutes.
TEST_F(FreeMap, DISABLED_SoakOneHour) {
  auto game = Open("Free");
  Watch w;
  Run(*game, w, 600, [] { return false; });
  const long settled = ResidentKb();
  for (int minute = 10; minute < 60; minute += 10) {
    Run(*game, w, 600, [] { return false; });
    std::printf("[ FreeMap ] soak %d min: %ld kB resident, %zu cars\n", minute + 10, ResidentKb(),
                FindObjectsOfType<CarAIController>().size());
  }
  const long end = ResidentKb();
  Report(w, "1 h on Free");
  std::printf("[ FreeMap ] soak memory: %ld kB after 10 min, %ld kB after 60 min (%+.2f %%)\n", settled, end,
              100.0 * static_cast<double>(end - settled) / static_cast<double>(settled));
  EXPECT_EQ(w.nan, 0);
  EXPECT_EQ(w.lostBelow, 0);
  EXPECT_LT(static_cast<double>(end), 1.05 * static_cast<double>(settled));
  game->Finish();
}

}  // namespace
}  // namespace dj
