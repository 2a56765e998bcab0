// Scene loads (sync and async), persistence across loads, and template copies.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"

namespace dj {

// Holds one reference of each kind that copying a template has to treat differently, plus a plain
// number that is simply copied.
class Wheelish : public Component {
  DJ_TYPE(Wheelish, Component)
 public:
  float radius = 0.35f;
  Ref<SceneObject> owner;        // inside the template: remapped
  Ref<SceneObject> outside;      // outside the template: kept
  Ref<Wheelish> sibling;         // a component inside: remapped
  std::vector<Ref<Wheelish>> all;
  bool awakeSawOwner = false;
  // Records whether owner was already set when Awake ran, which is how the copy test sees that
  // references are filled in first.
  void Awake() override { awakeSawOwner = bool(owner); }
};
DJ_REGISTER(Wheelish) {
  t.Field("radius", &Wheelish::radius);
  t.Field("owner", &Wheelish::owner);
  t.Field("outside", &Wheelish::outside);
  t.Field("sibling", &Wheelish::sibling);
  t.Field("all", &Wheelish::all);
}

class Loader : public Component {
  DJ_TYPE(Loader, Component)
 public:
  std::shared_ptr<AsyncOperation> op;
  std::vector<float> progress;
  // Runs up to its first co_await inside StartSequence, so op is already set when the test reads
  // it on the next line. Activation is held back before the loop begins, and each pass records the
  // progress for that frame.
  Sequence Load() {
    op = SceneManager::LoadSceneAsync("Next");
    op->allowSceneActivation = false;
    while (!op->isDone()) {
      progress.push_back(op->progress());
      co_await NextFrame{};
    }
  }
};
DJ_REGISTER(Loader) {}

namespace {
// The single root object carries the scene's name, so a test can tell from the objects alone which
// builder ran.
bool BuildOneObject(Scene& s, const char* name) {
  s.CreateObject(name);
  return true;
}
}  // namespace

class SceneTest : public ::testing::Test {
 protected:
  // The order of the build list sets the indexes: Menu is 0, Level1 is 1, Next is 2. Each name
  // also needs a builder before it can be loaded, and Menu is loaded at once so that every test
  // starts in a known scene.
  SceneTest() {
    engine.SetBuildList({"Menu", "Level1", "Next"});
    for (const char* n : {"Menu", "Level1", "Next"})
      engine.RegisterSceneBuilder(n, [n](Scene& s) { return BuildOneObject(s, n); });
    engine.LoadSceneNow("Menu");
  }
  Engine engine;
};

TEST_F(SceneTest, LoadByNameAndIndexHappensAtTheEndOfTheFrame) {
  EXPECT_EQ(engine.activeScene().name(), "Menu");
  EXPECT_EQ(engine.activeScene().buildIndex(), 0);
  // The call only accepts the request. The active scene stays Menu until the tick below reaches
  // its end.
  EXPECT_TRUE(SceneManager::LoadScene(1));
  EXPECT_EQ(engine.activeScene().name(), "Menu");
  engine.Tick(0.01);
  EXPECT_EQ(engine.activeScene().name(), "Level1");
  EXPECT_NE(engine.activeScene().FindByPath("Level1"), nullptr);
  EXPECT_EQ(engine.activeScene().FindByPath("Menu"), nullptr);
}

TEST_F(SceneTest, UnknownSceneLogsOneErrorAndKeepsTheCurrentOne) {
  LogCapture log;
  EXPECT_FALSE(SceneManager::LoadScene("Nope"));
  // Index 99 lies beyond the three-entry build list. Each refused call logs its own error, hence
  // the count of two below.
  EXPECT_FALSE(SceneManager::LoadScene(99));
  engine.Tick(0.01);
  EXPECT_EQ(engine.activeScene().name(), "Menu");
  EXPECT_EQ(log.Count(Log::Level::Error), 2);
}

TEST_F(SceneTest, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
  SceneObject* o = engine.activeScene().CreateObject("L");
  auto* l = o->AddComponent<Loader>();
  l->StartSequence(l->Load());
  // The test keeps its own shared pointer because the Loader, and its op member with it, goes away
  // when the scene changes.
  auto op = l->op;
  for (int i = 0; i < 10; ++i) engine.Tick(0.01);
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(engine.activeScene().name(), "Menu");
  for (float p : l->progress) EXPECT_LE(p, 0.9f);
  // With the hold lifted, a single tick finishes the load and swaps the scene.
  op->allowSceneActivation = true;
  engine.Tick(0.01);
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(engine.activeScene().name(), "Next");
  // The loader's sequence died with the old scene.
  EXPECT_EQ(engine.scheduler().runningCount(), 0u);
}

TEST_F(SceneTest, ObjectsMarkedToSurviveAreKeptAcrossLoads) {
  SceneObject* keep = engine.activeScene().CreateObject("Keep");
  SceneObject* child = engine.activeScene().CreateObject("Child", &keep->transform());
  SceneObject* lose = engine.activeScene().CreateObject("Lose");
  Ref<SceneObject> rk(keep), rc(child), rl(lose);
  engine.DontDestroyOnLoad(child);  // keeps its root, with the whole tree
  SceneManager::LoadScene("Level1");
  engine.Tick(0.01);
  EXPECT_TRUE(rk);
  EXPECT_TRUE(rc);
  EXPECT_FALSE(rl);
  // Survival works by moving the tree into the persistent scene, so keep->scene() no longer names
  // the scene it was created in.
  EXPECT_EQ(keep->scene(), &engine.persistentScene());
}

TEST_F(SceneTest, TimeScaleAndTimeSinceLevelLoad) {
  Time::SetTimeScale(0.5f);
  engine.Tick(0.2);
  // The load happens at the end of the next tick, so that tick's time belongs to the old scene and
  // the level clock reads 0 after it. The following tick adds 0.2 * 0.5 = 0.1 s.
  SceneManager::LoadScene("Level1");
  engine.Tick(0.2);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);  // survives the load
  EXPECT_NEAR(Time::timeSinceLevelLoad(), 0.0f, 1e-6);
  engine.Tick(0.2);
  EXPECT_NEAR(Time::timeSinceLevelLoad(), 0.1f, 1e-6);
}

TEST_F(SceneTest, InstantiateCopiesFieldsAndRemapsInnerReferences) {
  Scene& templates = engine.templateScene();
  SceneObject* outside = engine.activeScene().CreateObject("World");
  SceneObject* car = templates.CreateObject("Car");
  SceneObject* w1 = templates.CreateObject("W1", &car->transform());
  SceneObject* w2 = templates.CreateObject("W2", &car->transform());
  w1->transform().SetLocalPosition({1, 0, 2});
  auto* a = w1->AddComponent<Wheelish>();
  auto* b = w2->AddComponent<Wheelish>();
  EXPECT_FALSE(a->awakeSawOwner);  // templates never run callbacks
  a->radius = 0.4f;
  a->owner = car;
  a->outside = outside;
  a->sibling = b;
  // The list holds the component itself and its sibling, so remapping has to reach every element
  // of a list and not just single reference fields.
  a->all = {a, b};
  SceneObject* copy = Instantiate(*car, Vector3{10, 0, 0}, Quaternion::Euler(0, 90, 0));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->scene(), &engine.activeScene());
  auto* ca = copy->transform().Find("W1")->gameObject()->GetComponent<Wheelish>();
  auto* cb = copy->transform().Find("W2")->gameObject()->GetComponent<Wheelish>();
  ASSERT_TRUE(ca && cb);
  EXPECT_FLOAT_EQ(ca->radius, 0.4f);
  EXPECT_EQ(ca->owner.get(), copy);
  EXPECT_EQ(ca->outside.get(), outside);
  EXPECT_EQ(ca->sibling.get(), cb);
  ASSERT_EQ(ca->all.size(), 2u);
  EXPECT_EQ(ca->all[0].get(), ca);
  EXPECT_EQ(ca->all[1].get(), cb);
  EXPECT_TRUE(ca->awakeSawOwner);  // references are in place before Awake
  // The copy's root turns the local offset (1, 0, 2) by 90 degrees about y into (2, 0, -1), then
  // adds its position (10, 0, 0), giving (12, 0, -1).
  Vector3 p = ca->transform().position();
  EXPECT_NEAR(p.x, 12, 1e-5);
  EXPECT_NEAR(p.z, -1, 1e-5);
}

TEST_F(SceneTest, InstantiateUnderAParentKeepsLocalPose) {
  SceneObject* parent = engine.activeScene().CreateObject("Parent");
  parent->transform().SetPosition({5, 0, 0});
  SceneObject* t = engine.templateScene().CreateObject("Coin");
  t->transform().SetLocalPosition({1, 0, 0});
  // No pose is passed, so the template's local position (1, 0, 0) is kept under the parent at x =
  // 5, which puts the coin at x = 6 in the world.
  SceneObject* c = Instantiate(*t, &parent->transform());
  EXPECT_EQ(c->transform().parent(), &parent->transform());
  EXPECT_NEAR(c->transform().position().x, 6, 1e-5);
}

TEST_F(SceneTest, ReparentingKeepsWorldPoseOrLocalPose) {
  SceneObject* a = engine.activeScene().CreateObject("A");
  SceneObject* b = engine.activeScene().CreateObject("B");
  a->transform().SetPosition({1, 2, 3});
  b->transform().SetPositionAndRotation({10, 0, 0}, Quaternion::Euler(0, 90, 0));
  // Passing true keeps the world pose, so the local pose is recomputed against b's shift and turn.
  a->transform().SetParent(&b->transform(), true);
  EXPECT_NEAR((a->transform().position() - Vector3{1, 2, 3}).magnitude(), 0, 1e-4);
  // Detaching first makes the local position set next a plain one, free of b's pose.
  a->transform().SetParent(nullptr, true);
  a->transform().SetLocalPosition({1, 0, 0});
  // Passing false keeps the local numbers and lets the world pose change: b's yaw of 90 degrees
  // takes (1, 0, 0) to (0, 0, -1), and its position makes that (10, 0, -1).
  a->transform().SetParent(&b->transform(), false);
  EXPECT_NEAR((a->transform().position() - Vector3{10, 0, -1}).magnitude(), 0, 1e-4);
  EXPECT_EQ(a->transform().GetSiblingIndex(), 0);
  EXPECT_TRUE(a->transform().IsChildOf(b->transform()));
  EXPECT_EQ(a->transform().path(), "B/A");
  LogCapture log;
  // a is already a child of b at this point, so accepting this would close a loop. The refusal
  // leaves b at the root and logs one error.
  b->transform().SetParent(&a->transform());  // a cycle is refused
  EXPECT_EQ(b->transform().parent(), nullptr);
  EXPECT_EQ(log.Count(Log::Level::Error), 1);
}

}  // namespace dj
