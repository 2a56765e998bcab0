// NavMeshAgent: path and desired velocity on the mesh, off the mesh, without a mesh, and no
// allocation in its updates.
#include "AllocationCounter.h"
#include "NavTestScene.h"
#include "platform/nav/NavMeshAgent.h"

namespace dj {
namespace {

NavMeshAgent* Agent(Scene& scene, Vector3 at) {
  SceneObject* o = scene.CreateObject("Agent");
  o->transform().SetPosition(at);
  auto* a = o->AddComponent<NavMeshAgent>();
  a->speed = 2;
  return a;
}

TEST_F(NavTest, AgentSteersTowardsTheGapFirst) {
  FloorWithWall();
  NavMeshAgent* agent = Agent(scene(), {-20, 0, -10});
  EXPECT_TRUE(agent->isOnNavMesh());
  ASSERT_TRUE(agent->SetDestination({-20, 0, 10}));
  agent->Recalculate();
  ASSERT_TRUE(agent->hasPath());
  EXPECT_GT(agent->remainingDistance(), 70.0f);
  const Vector3 v = agent->desiredVelocity();
  EXPECT_NEAR(v.magnitude(), 2.0f, 1e-3f);
  EXPECT_GT(v.x, 1.5f);  // east, along the wall, not north through it

  // Walked to the gap, the agent now heads north-west to the destination.
  agent->transform().SetPosition({18, 0, 0});
  agent->Recalculate();
  EXPECT_GT(agent->desiredVelocity().z, 0.3f);
  EXPECT_LT(agent->desiredVelocity().x, 0);

  // Arrived: no more velocity.
  agent->transform().SetPosition({-20, 0, 10});
  agent->Recalculate();
  EXPECT_NEAR(agent->desiredVelocity().magnitude(), 0, 1e-4f);
}

TEST_F(NavTest, OffTheMeshKeepsTheOldDestinationAndHeadsStraightForIt) {
  Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
  NavMeshAgent* agent = Agent(scene(), {0, 0, 0});
  ASSERT_TRUE(agent->SetDestination({0, 0, 15}));
  agent->transform().SetPosition({60, 0, 15});  // pushed far off the floor
  agent->Recalculate();
  EXPECT_FALSE(agent->isOnNavMesh());
  EXPECT_FALSE(agent->SetDestination({10, 0, 10}));
  EXPECT_EQ(agent->destination(), Vector3(0, 0, 15));
  EXPECT_NEAR(agent->desiredVelocity().x, -2, 1e-3f);
  ASSERT_EQ(agent->corners().size(), 2u);
  // Back on: destinations are taken again.
  agent->transform().SetPosition({5, 0, 5});
  agent->Recalculate();
  EXPECT_TRUE(agent->isOnNavMesh());
  EXPECT_TRUE(agent->SetDestination({10, 0, 10}));
}

TEST_F(NavTest, SceneWithoutMeshGivesStraightLinesAndOneLine) {
  // Nothing static to walk on: only a moving body.
  NavMeshAgent* a = Agent(scene(), {0, 0, 0});
  NavMeshAgent* b = Agent(scene(), {5, 0, 0});
  for (NavMeshAgent* agent : {a, b}) {
    EXPECT_TRUE(agent->isOnNavMesh());
    ASSERT_TRUE(agent->SetDestination({0, 0, 30}));
    agent->Recalculate();
  }
  ASSERT_EQ(a->corners().size(), 2u);
  EXPECT_EQ(a->corners()[1], Vector3(0, 0, 30));
  EXPECT_NEAR(a->desiredVelocity().z, 2, 1e-4f);
  EXPECT_NEAR(a->remainingDistance(), 30, 1e-3f);
  EXPECT_EQ(navLines.size(), 1u);
  EXPECT_NE(navLines[0].find("no navigation mesh"), std::string::npos);
}

TEST_F(NavTest, AgentUpdatesDoNotAllocate) {
  FloorWithWall();
  NavMeshAgent* agent = Agent(scene(), {-20, 0, -10});
  agent->SetDestination({-20, 0, 10});
  agent->Recalculate();
  test::AllocationCounter counter;
  counter.Start();
  for (int i = 0; i < 200; ++i) {
    // Walking along, with a destination that moves now and then (re-planning).
    agent->transform().SetPosition({-20.0f + i * 0.2f, 0, -10});
    if (i % 20 == 0) agent->SetDestination({-20.0f + i * 0.05f, 0, 10});
    agent->Recalculate();
  }
  counter.Stop();
  EXPECT_EQ(counter.count(), 0) << counter.Traces();
}

}  // namespace
}  // namespace dj
