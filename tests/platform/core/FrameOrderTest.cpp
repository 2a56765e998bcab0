// The order of one frame, as docs/ARCHITECTURE.md states it, and per-scene singletons.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/core/SceneSingleton.h"

namespace dj {

namespace {
std::vector<std::string> gOrder;

class OrderModule : public EngineModule {
 public:
  void BeginFrame(Engine&) override { gOrder.push_back("begin"); }
  void PhysicsStep(Engine&, float) override { gOrder.push_back("simulate"); }
  void Render(Engine&) override { gOrder.push_back("render"); }
  void EndFrame(Engine&) override { gOrder.push_back("end"); }
};
}  // namespace

class Ordered : public Component {
  DJ_TYPE(Ordered, Component)
 public:
  void Start() override {
    gOrder.push_back("Start");
    StartSequence(Waits());
  }
  void FixedUpdate() override { gOrder.push_back("FixedUpdate"); }
  void Update() override { gOrder.push_back("Update"); }
  void LateUpdate() override { gOrder.push_back("LateUpdate"); }
  void OnDestroy() override { gOrder.push_back("OnDestroy"); }
  void Mark() { gOrder.push_back("delayed call"); }
  Sequence Waits() {
    co_await WaitForFixedUpdate{};
    gOrder.push_back("after step");
    co_await NextFrame{};
    gOrder.push_back("next frame");
    co_await WaitForEndOfFrame{};
    gOrder.push_back("end of frame");
  }
};
DJ_REGISTER(Ordered) { t.Method("Mark", &Ordered::Mark); }

class Lonely : public Component {
  DJ_TYPE(Lonely, Component)
};
DJ_REGISTER(Lonely) {}

TEST(FrameOrder, PhasesRunInTheDocumentedOrder) {
  gOrder.clear();
  OrderModule module;  // outlives the engine
  Engine engine;
  engine.AddModule(&module);
  auto* c = engine.activeScene().CreateObject("O")->AddComponent<Ordered>();
  engine.Tick(0.02);  // one step; the sequence starts in Start and waits for the step
  c->Invoke("Mark", 0.0f);
  engine.Tick(0.02);
  Destroy(c->gameObject());
  engine.Tick(0.02);
  const std::vector<std::string> want = {
      // frame 1
      "begin", "Start", "FixedUpdate", "simulate", "after step", "Update", "LateUpdate", "render", "end",
      // frame 2: the sequence resumes after this frame's updates, then the end-of-frame wait
      "begin", "FixedUpdate", "simulate", "Update", "next frame", "delayed call", "LateUpdate", "render",
      "end of frame", "end",
      // frame 3: destroyed at the end of the frame, before the modules' end of frame
      "begin", "FixedUpdate", "simulate", "Update", "LateUpdate", "render", "OnDestroy", "end"};
  EXPECT_EQ(gOrder, want);
}

TEST(SceneSingleton, FoundOrCreatedOncePerScene) {
  Engine engine;
  engine.RegisterSceneBuilder("A", [](Scene&) { return true; });
  engine.RegisterSceneBuilder("B", [](Scene&) { return true; });
  engine.LoadSceneNow("A");
  Lonely* a = SceneSingleton<Lonely>::Instance();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->gameObject()->name(), "Lonely");
  EXPECT_EQ(SceneSingleton<Lonely>::Instance(), a);
  Ref<Lonely> ra(a);
  engine.LoadScene("B");
  engine.Tick(0.01);
  EXPECT_FALSE(ra);
  EXPECT_EQ(SceneSingleton<Lonely>::Find(), nullptr);
  EXPECT_NE(SceneSingleton<Lonely>::Instance(), nullptr);
}

}  // namespace dj
