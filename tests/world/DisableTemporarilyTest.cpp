// DisableTemporarily on objects built in code: the plain wait, two calls inside one
// duration, empty entries, and the guard for a list that hides the component's own
// object or one above it.
#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "world/DisableTemporarily.h"

namespace dj::test {
namespace {

class DisableTemporarilyTest : public WorldTest {
 protected:
  SceneObject* Create(const char* name, SceneObject* parent = nullptr) {
    return engine.activeScene().CreateObject(name, parent ? &parent->transform() : nullptr);
  }
  // Counts root objects that carry the restorer's name; each comparison adds 0 or 1. A restorer is
  // a separate root object, so hiding the switch or its parents does not stop it.
  int Restorers() {
    int n = 0;
    for (SceneObject* r : engine.activeScene().rootObjects()) n += r->name() == DisableTemporarily::kRestorerName;
    return n;
  }
};

TEST_F(DisableTemporarilyTest, HidesTheObjectsForTheDurationThenShowsThem) {
  SceneObject* a = Create("A");
  SceneObject* b = Create("B");
  auto* d = Create("Switch")->AddComponent<DisableTemporarily>();
  // The empty entry sits in the middle, so B shows that the walk goes on past it.
  d->objectsToDisable = {a, nullptr, b};
  Frames(1);
  d->DisableAllForSeconds();
  EXPECT_FALSE(a->activeSelf());
  EXPECT_FALSE(b->activeSelf());
  // The two waits bracket the 3 s duration: still hidden at 2.95 s, shown again by 3.05 s.
  Seconds(2.95);
  EXPECT_FALSE(a->activeSelf());
  Seconds(0.1);
  EXPECT_TRUE(a->activeSelf());
  EXPECT_TRUE(b->activeSelf());
  // The switch itself stayed active here, so no restorer is left behind.
  EXPECT_EQ(Restorers(), 0);
  EXPECT_EQ(Problems(), "");
}

TEST_F(DisableTemporarilyTest, TwoCallsInsideOneDurationEachShowTheObjectsAtTheirOwnEnd) {
  SceneObject* a = Create("A");
  auto* d = Create("Switch")->AddComponent<DisableTemporarily>();
  d->objectsToDisable = {a};
  Frames(1);
  d->DisableAllForSeconds();
  Seconds(1);
  d->DisableAllForSeconds();
  // Now 1 + 2.05 = 3.05 s after the first call, while the second call's wait runs until 4 s.
  Seconds(2.05);
  EXPECT_TRUE(a->activeSelf()) << "the first wait ends after 3 s, while the second still waits";
  // Hidden by hand, since otherwise the second wait would have nothing visible to change; the next
  // second leads to 4.05 s.
  a->SetActive(false);
  Seconds(1);
  EXPECT_TRUE(a->activeSelf()) << "the second wait shows it again at its own end";
}

TEST_F(DisableTemporarilyTest, ObjectsComeBackEvenWhenTheListHidesTheSwitchItself) {
  struct Case {
    const char* name;
    bool onChild;  // the switch sits below the listed object, or on it
  };
  for (const Case& c : {Case{"own object", false}, Case{"parent object", true}}) {
    SCOPED_TRACE(c.name);
    SceneObject* group = Create("Group");
    SceneObject* other = Create("Other");
    // In the first case the group carries the switch itself; in the second the switch is its child
    // and goes inactive along with it.
    SceneObject* host = c.onChild ? Create("Switch", group) : group;
    auto* d = host->AddComponent<DisableTemporarily>();
    d->objectsToDisable = {group, other};
    Frames(1);
    d->DisableAllForSeconds();
    EXPECT_FALSE(group->activeSelf());
    EXPECT_FALSE(other->activeSelf());
    EXPECT_EQ(Restorers(), 1);
    Seconds(3.05);
    EXPECT_TRUE(group->activeSelf());
    EXPECT_TRUE(other->activeSelf());
    EXPECT_TRUE(d->isActiveAndEnabled());
    // The removal is checked one frame after the objects come back, to give the restorer time to
    // go.
    Frames(1);
    EXPECT_EQ(Restorers(), 0) << "the restorer removes itself";
    // This also takes the switch with it, on the group or below it, so the next case starts
    // without leftovers.
    engine.Destroy(group);
    engine.Destroy(other);
    Frames(1);
  }
}

}  // namespace
}  // namespace dj::test
