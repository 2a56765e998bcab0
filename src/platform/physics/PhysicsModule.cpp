// PhysicsModule: the engine's fixed step drives the scenes' physics worlds.
#include "platform/physics/PhysicsModule.h"

#include <algorithm>

#include "platform/physics/PhysicsWorld.h"

namespace dj {

namespace {
constexpr double kStepEpsilon = 1e-9;  // matches the engine's step test

template <class F> void ForWorlds(Engine& e, F&& f) {
  if (auto* w = e.activeScene().FindExtension<PhysicsWorld>()) f(*w);
  if (auto* w = e.persistentScene().FindExtension<PhysicsWorld>()) f(*w);
}
}  // namespace

PhysicsModule::PhysicsModule(Engine& engine) : engine_(&engine) { engine.AddModule(this); }

PhysicsModule::~PhysicsModule() {
  // Only while that engine still exists (it is the current one until it is destroyed).
  if (engine_ && Engine::Current() == engine_) engine_->RemoveModule(this);
}

void PhysicsModule::Shutdown(Engine&) {}

void PhysicsModule::PhysicsStep(Engine& engine, float dt) {
  ForWorlds(engine, [dt](PhysicsWorld& w) { w.Step(dt); });
  ForWorlds(engine, [](PhysicsWorld& w) { w.DeliverEvents(); });
  // After the frame's last step, show interpolated bodies at the time left over.
  const Engine::Clocks& c = engine.clocks();
  const double fixed = engine.config().fixedDeltaTime;
  if (fixed > 0 && c.fixedAccumulator + kStepEpsilon < fixed) {
    const float alpha = static_cast<float>(c.fixedAccumulator / fixed);
    ForWorlds(engine, [alpha](PhysicsWorld& w) { w.ApplyInterpolation(alpha); });
  }
}

void PhysicsModule::BeginFrame(Engine& engine) {
  // Frames without a physics step still move interpolated bodies on.
  const Engine::Clocks& c = engine.clocks();
  const double fixed = engine.config().fixedDeltaTime;
  if (fixed <= 0) return;
  const double scaled = std::min<double>(c.unscaledDeltaTime, engine.config().maximumDeltaTime) * c.timeScale;
  if (scaled <= 0) return;
  const double acc = c.fixedAccumulator + scaled;
  if (acc + kStepEpsilon >= fixed) return;  // a step will run and place them
  const float alpha = static_cast<float>(acc / fixed);
  ForWorlds(engine, [alpha](PhysicsWorld& w) { w.ApplyInterpolation(alpha); });
}

}  // namespace dj
