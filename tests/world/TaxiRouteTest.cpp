// The taxi route: the shortest chain of checkpoints through a small graph given as a table
// of successor lists (branches, ties, repeats at a fork, a single-lane loop, long chains).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "TrafficFixture.h"
#include "world/TaxiScript.h"

namespace dj::test {
namespace {

struct Graph {
  const char* name;
  std::vector<std::pair<std::string, std::vector<std::string>>> edges;  // checkpoint → successors
  std::string expect;                                                    // route, "" for none
};

class TaxiRoute : public TrafficTest {
 protected:
  /// Checkpoints named by the table (no physics needed: the search reads the lists).
  void Build(const Graph& g) {
    points.clear();
    for (auto& [n, next] : g.edges) {
      if (!points.count(n)) points[n] = Checkpoint(n.c_str(), {0, 0, 0}, 30)->gameObject();
      for (auto& s : next)
        if (!points.count(s)) points[s] = Checkpoint(s.c_str(), {0, 0, 0}, 30)->gameObject();
    }
    for (auto& [n, next] : g.edges)
      for (auto& s : next) points[n]->GetComponent<CheckpointScript>()->nextCheckpoints.emplace_back(points[s]);
  }
  TaxiScript* Taxi(const char* from, const char* to) {
    CarAIController* car = Car("Cab", {0, 0, 0});
    car->taxiMode = true;
    auto* taxi = car->gameObject()->AddComponent<TaxiScript>();
    taxi->startCheckpoint = points[from];
    taxi->endCheckpoint = points[to];
    return taxi;
  }
  static std::string Names(const std::vector<Ref<SceneObject>>& route) {
    std::string s;
    for (auto& r : route) s += (s.empty() ? "" : " ") + (r ? r->name() : std::string("?"));
    return s;
  }
  std::map<std::string, SceneObject*> points;
};

TEST_F(TaxiRoute, ShortestRouteThroughTheGraph) {
  const Graph graphs[] = {
      {"straight chain", {{"S", {"A"}}, {"A", {"B"}}, {"B", {"E"}}}, "S A B E"},
      {"fork keeps the shorter", {{"S", {"A"}}, {"A", {"L1", "R1"}}, {"L1", {"L2"}}, {"L2", {"L3"}}, {"L3", {"E"}},
                                  {"R1", {"E"}}}, "S A R1 E"},
      {"tie keeps the first branch", {{"S", {"A"}}, {"A", {"X", "Y"}}, {"X", {"E"}}, {"Y", {"E"}}}, "S A X E"},
      {"start forks at once", {{"S", {"P", "Q"}}, {"P", {"P2"}}, {"P2", {"E"}}, {"Q", {"E"}}}, "S Q E"},
      {"fork back onto the route is skipped", {{"S", {"A"}}, {"A", {"S", "B"}}, {"B", {"E"}}}, "S A B E"},
      // A single-lane loop off a fork that never meets the end: that walk must stop.
      {"single-lane loop ends", {{"S", {"A"}}, {"A", {"L1", "B"}}, {"L1", {"L2"}}, {"L2", {"L3"}}, {"L3", {"L1"}},
                                 {"B", {"C"}}, {"C", {"E"}}}, "S A B C E"},
      {"town loop with a shortcut", {{"S", {"A"}}, {"A", {"B", "K"}}, {"B", {"C"}}, {"C", {"D"}}, {"D", {"A", "E"}},
                                     {"K", {"D"}}}, "S A K D E"},
      {"unreachable", {{"S", {"A"}}, {"A", {"B"}}, {"B", {"A"}}, {"E", {}}}, ""},
      {"dead end", {{"S", {"A"}}, {"A", {}}, {"E", {"S"}}}, ""},
  };
  for (const Graph& g : graphs) {
    SCOPED_TRACE(g.name);
    FreshScene();
    Build(g);
    TaxiScript* taxi = Taxi("S", "E");
    Frames(1);
    taxi->ComputeRoute();
    Frames(2);
    EXPECT_EQ(taxi->coroutines, 0);
    EXPECT_EQ(Names(taxi->bestRoute), g.expect);
  }
}

TEST_F(TaxiRoute, AnotherSearchReplacesOnlyWithAStrictlyShorterRoute) {
  Build({"", {{"S", {"A"}}, {"A", {"L", "R"}}, {"L", {"E"}}, {"R", {"E"}}}, ""});
  TaxiScript* taxi = Taxi("S", "E");
  Frames(1);
  taxi->ComputeRoute();
  ASSERT_EQ(Names(taxi->bestRoute), "S A L E");
  // Swap the branches: the equally long route through R does not replace the stored one.
  points["A"]->GetComponent<CheckpointScript>()->nextCheckpoints = {points["R"], points["L"]};
  taxi->ComputeRoute();
  EXPECT_EQ(Names(taxi->bestRoute), "S A L E");
  points["A"]->GetComponent<CheckpointScript>()->nextCheckpoints = {points["E"]};
  taxi->ComputeRoute();
  EXPECT_EQ(Names(taxi->bestRoute), "S A E");
}

// A long single lane is walked a hundred steps a frame.
TEST_F(TaxiRoute, LongLaneIsSpreadOverFrames) {
  Graph g{"", {}, ""};
  const int n = 350;
  for (int i = 0; i < n; ++i) g.edges.push_back({"C" + std::to_string(i), {i + 1 < n ? "C" + std::to_string(i + 1) : "E"}});
  Build(g);
  TaxiScript* taxi = Taxi("C0", "E");
  Frames(1);
  taxi->ComputeRoute();
  EXPECT_EQ(taxi->coroutines, 1);
  Frames(4);
  EXPECT_EQ(taxi->coroutines, 0);
  EXPECT_EQ(taxi->bestRoute.size(), static_cast<size_t>(n + 1));
}

TEST_F(TaxiRoute, StartUpWarnsAboutFlagsAndAMissingController) {
  CarAIController* car = Car("Cab", {0, 0, 0});
  car->CheckPointSearch = false;
  car->gameObject()->AddComponent<TaxiScript>();
  scene().CreateObject("Bare")->AddComponent<TaxiScript>();
  Frames(1);
  EXPECT_TRUE(log.Contains("Make sure to turn on the taxi mode form CarAIController in order for the car to follow the path."));
  EXPECT_TRUE(log.Contains("Make sure to turn on the CheckPointSearch form CarAIController"));
  EXPECT_FALSE(log.Contains("isCarControlledByAI form"));
  EXPECT_TRUE(log.Contains("The game object Bare does not contain the CarAIController script."));
}

}  // namespace
}  // namespace dj::test
