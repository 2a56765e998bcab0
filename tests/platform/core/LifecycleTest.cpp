// Lifecycle order, activation, destroy and references that read as none.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"

namespace dj {

namespace {
// One log shared by every Probe in the file, in call order. The fixture empties it before each
// test, and many tests empty it again once their objects are built, so that only the step under
// test is compared.
std::vector<std::string> gCalls;
}

// Writes each callback to gCalls as "label.Callback". The label is read when the callback runs, so
// an entry shows the name the probe had at that moment.
class Probe : public Component {
  DJ_TYPE(Probe, Component)
 public:
  std::string label = "p";
  Ref<SceneObject> buddy;
  bool disableSelfInStart = false;
  void Awake() override { gCalls.push_back(label + ".Awake"); }
  void OnEnable() override { gCalls.push_back(label + ".OnEnable"); }
  void Start() override {
    gCalls.push_back(label + ".Start");
    // Disabling from inside Start logs OnDisable straight after Start, and the same frame's
    // updates must then pass this component by.
    if (disableSelfInStart) SetEnabled(false);
  }
  void Update() override { gCalls.push_back(label + ".Update"); }
  void LateUpdate() override { gCalls.push_back(label + ".LateUpdate"); }
  void FixedUpdate() override { gCalls.push_back(label + ".FixedUpdate"); }
  void OnDisable() override { gCalls.push_back(label + ".OnDisable"); }
  void OnDestroy() override { gCalls.push_back(label + ".OnDestroy"); }
  void Ping() { gCalls.push_back(label + ".Ping"); }
  void Say(const std::string& s) { gCalls.push_back(label + ".Say " + s); }
};

/// A component with no frame callbacks: it must not be walked every frame.
class Quiet : public Component {
  DJ_TYPE(Quiet, Component)
};

// Registration is what makes the methods reachable by text: SendMessage("Say") and Invoke("Ping")
// look up the names given here, not the C++ identifiers.
DJ_REGISTER(Probe) {
  t.Field("label", &Probe::label);
  t.Field("buddy", &Probe::buddy);
  t.Method("Ping", &Probe::Ping);
  t.Method("Say", &Probe::Say);
}
DJ_REGISTER(Quiet) {}

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { gCalls.clear(); }
  Engine engine;
  Scene& scene() { return engine.activeScene(); }
  // The label is assigned after AddComponent returns. On an active object Awake and OnEnable have
  // already logged as "p"; on an inactive one they are still to come and will log under the given
  // label.
  Probe* AddProbe(SceneObject* o, const std::string& label) {
    auto* p = o->AddComponent<Probe>();
    p->label = label;
    return p;
  }
};

TEST_F(LifecycleTest, AwakeAndEnableRunInsideAddComponent) {
  SceneObject* o = scene().CreateObject("A");
  gCalls.clear();
  o->AddComponent<Probe>();
  // The label is set after AddComponent returns, so the default label shows.
  EXPECT_EQ(gCalls, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
}

TEST_F(LifecycleTest, FrameOrderStartsThenUpdateThenLate) {
  SceneObject* o = scene().CreateObject("A");
  AddProbe(o, "a");
  gCalls.clear();
  engine.Tick(0.02);  // exactly one physics step
  EXPECT_EQ(gCalls, (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
  gCalls.clear();
  engine.Tick(0.01);  // half a step: no physics step
  EXPECT_EQ(gCalls, (std::vector<std::string>{"a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectDefersAwakeUntilActivated) {
  SceneObject* o = scene().CreateObject("A");
  o->SetActive(false);
  // Awake waits for activation, and by then AddProbe has set the label, which is why the entries
  // below read "a.Awake" and not "p.Awake".
  auto* p = AddProbe(o, "a");
  EXPECT_TRUE(gCalls.empty());
  o->SetActive(true);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  gCalls.clear();
  o->SetActive(false);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"a.OnDisable"}));
  EXPECT_FALSE(p->isActiveAndEnabled());
}

TEST_F(LifecycleTest, ParentDeactivationDisablesChildrenAndActiveInHierarchy) {
  SceneObject* parent = scene().CreateObject("P");
  SceneObject* child = scene().CreateObject("C", &parent->transform());
  AddProbe(child, "c");
  gCalls.clear();
  parent->SetActive(false);
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_EQ(gCalls, (std::vector<std::string>{"c.OnDisable"}));
  gCalls.clear();
  // This tick and the next add up to 0.01 s, half a physics step, which keeps FixedUpdate out of
  // the expected lists.
  engine.Tick(0.005);
  EXPECT_TRUE(gCalls.empty());  // no Start and no Update while inactive
  // Reactivation repeats OnEnable but not Awake. Start was still owed from before the
  // deactivation, so it runs in the first active frame.
  parent->SetActive(true);
  engine.Tick(0.005);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"c.OnEnable", "c.Start", "c.Update", "c.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndRefsReadNone) {
  SceneObject* o = scene().CreateObject("A");
  auto* p = AddProbe(o, "a");
  Ref<SceneObject> ro(o);
  Ref<Probe> rp(p);
  // This frame uses up the pending Start, leaving only updates and teardown for the log compared
  // at the end.
  engine.Tick(0.005);
  gCalls.clear();
  Destroy(o);
  EXPECT_TRUE(ro);  // still there until the end of the frame
  engine.Tick(0.005);
  EXPECT_FALSE(ro);
  EXPECT_FALSE(rp);
  EXPECT_TRUE(rp.isStale());
  // The frame that destroyed it still ran its updates.
  EXPECT_EQ(gCalls, (std::vector<std::string>{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, DestroyAfterDelayUsesScaledTime) {
  SceneObject* o = scene().CreateObject("A");
  Ref<SceneObject> r(o);
  Destroy(o, 0.5f);
  for (int i = 0; i < 10; ++i) engine.Tick(0.04);  // 0.4 s
  EXPECT_TRUE(r);
  Time::SetTimeScale(0);
  for (int i = 0; i < 10; ++i) engine.Tick(0.04);
  EXPECT_TRUE(r);  // frozen
  Time::SetTimeScale(1);
  // Only scaled time counts towards the delay: 0.4 s before the freeze, nothing during it, then 3
  // * 0.04 = 0.12 s. The total of 0.52 s passes the 0.5 s limit.
  for (int i = 0; i < 3; ++i) engine.Tick(0.04);
  EXPECT_FALSE(r);
}

TEST_F(LifecycleTest, DestroyingAParentDestroysChildren) {
  SceneObject* parent = scene().CreateObject("P");
  SceneObject* child = scene().CreateObject("C", &parent->transform());
  Ref<SceneObject> rc(child);
  AddProbe(child, "c");
  // Only the parent is passed to Destroy. The child has to go with it, which the stale reference
  // and the empty object list both confirm.
  Destroy(parent);
  engine.Tick(0.016);
  EXPECT_FALSE(rc);
  EXPECT_TRUE(scene().objects().empty());
}

TEST_F(LifecycleTest, ComponentDestroyedAloneLeavesTheObject) {
  SceneObject* o = scene().CreateObject("A");
  auto* p = AddProbe(o, "a");
  Destroy(p);
  engine.Tick(0.016);
  EXPECT_EQ(o->GetComponent<Probe>(), nullptr);
  EXPECT_TRUE(Ref<SceneObject>(o));
}

TEST_F(LifecycleTest, DisablingInStartSkipsUpdates) {
  SceneObject* o = scene().CreateObject("A");
  auto* p = AddProbe(o, "a");
  p->disableSelfInStart = true;
  gCalls.clear();
  // A tick of 0.016 s is shorter than the 0.02 s step, so the missing FixedUpdate entry says
  // nothing about disabling; the missing Update and LateUpdate do.
  engine.Tick(0.016);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"a.Start", "a.OnDisable"}));
}

TEST_F(LifecycleTest, OnlyOverridingTypesAreWalked) {
  // The type carries a bit mask of the callbacks it overrides. Quiet overrides none, so its mask
  // is zero and the frame loop has no reason to visit it.
  EXPECT_NE(Probe::StaticType().callbacks & Component::kUpdate, 0u);
  EXPECT_EQ(Quiet::StaticType().callbacks, 0u);
}

TEST_F(LifecycleTest, TimeScaleZeroStopsPhysicsStepsAndScaledTime) {
  SceneObject* o = scene().CreateObject("A");
  AddProbe(o, "a");
  engine.Tick(0.02);
  Time::SetTimeScale(0);
  gCalls.clear();
  float before = Time::time();
  // At scale zero frames still run, so Update is logged five times while Time::time() stands
  // still. Unscaled time covers the tick before the freeze as well: 6 * 0.02 = 0.12 s.
  for (int i = 0; i < 5; ++i) engine.Tick(0.02);
  EXPECT_EQ(Time::time(), before);
  EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "a.FixedUpdate"), 0);
  EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "a.Update"), 5);
  EXPECT_NEAR(Time::unscaledTime(), 0.12f, 1e-6);
}

TEST_F(LifecycleTest, PhysicsStepsFollowScaledTime) {
  // 60 frames of 1/60 s at the default 0.02 s step is exactly 50 steps.
  SceneObject* o = scene().CreateObject("A");
  AddProbe(o, "a");
  gCalls.clear();
  // 1/60 has no exact binary form, so this also checks that rounding in the summed time neither
  // loses nor adds a step at the one-second boundary.
  for (int i = 0; i < 60; ++i) engine.Tick(1.0 / 60.0);
  EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "a.FixedUpdate"), 50);
}

TEST_F(LifecycleTest, FindsByTagAndTypeSkipInactive) {
  SceneObject* a = scene().CreateObject("A");
  SceneObject* b = scene().CreateObject("B");
  a->SetTag("Player");
  b->SetTag("Player");
  AddProbe(a, "a");
  AddProbe(b, "b");
  // From here b is left out of the tag lookups and the default type search; only the search that
  // passes true still counts it.
  b->SetActive(false);
  EXPECT_EQ(engine.FindWithTag("Player"), a);
  EXPECT_EQ(engine.FindGameObjectsWithTag("Player").size(), 1u);
  EXPECT_EQ(FindObjectsOfType<Probe>().size(), 1u);
  EXPECT_EQ(FindObjectsOfType<Probe>(true).size(), 2u);
}

TEST_F(LifecycleTest, ChildrenLookupIsPreOrderAndCanIncludeInactive) {
  SceneObject* root = scene().CreateObject("R");
  SceneObject* a = scene().CreateObject("A", &root->transform());
  SceneObject* a1 = scene().CreateObject("A1", &a->transform());
  SceneObject* b = scene().CreateObject("B", &root->transform());
  // Probes are added in the order b, a1, a, the reverse of the order expected below. The result
  // must therefore come from walking the tree, not from the order of creation.
  AddProbe(b, "b");
  AddProbe(a1, "a1");
  AddProbe(a, "a");
  // Turning off a takes a1 out of the active hierarchy too, so the default lookup finds b alone.
  a->SetActive(false);
  auto active = root->GetComponentsInChildren<Probe>();
  ASSERT_EQ(active.size(), 1u);
  EXPECT_EQ(active[0]->label, "b");
  auto all = root->GetComponentsInChildren<Probe>(true);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0]->label, "a");
  EXPECT_EQ(all[1]->label, "a1");
  EXPECT_EQ(all[2]->label, "b");
  // The upward search starts at the object itself, so a1 finds its own probe before its parent's.
  // It passes true because a1 is inactive through a.
  EXPECT_EQ(a1->GetComponentInParent<Probe>(true)->label, "a1");
  EXPECT_EQ(root->transform().Find("A/A1"), &a1->transform());
}

TEST_F(LifecycleTest, SendMessageAndDelayedCallByName) {
  SceneObject* o = scene().CreateObject("A");
  AddProbe(o, "a");
  gCalls.clear();
  o->SendMessage("Say", std::string("hi"));
  o->SendMessage("NoSuchMethod");  // no receiver: nothing happens
  EXPECT_EQ(gCalls, (std::vector<std::string>{"a.Say hi"}));
  gCalls.clear();
  // The call is due at 0.5 s. After 24 ticks only 0.48 s have passed; two more reach 0.52 s, clear
  // of any rounding at exactly 0.50, and a count of one also shows that the call does not repeat.
  o->GetComponent<Probe>()->Invoke("Ping", 0.5f);
  for (int i = 0; i < 24; ++i) engine.Tick(0.02);  // 0.48 s
  EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "a.Ping"), 0);
  engine.Tick(0.02);
  engine.Tick(0.02);
  EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "a.Ping"), 1);
}

}  // namespace dj
