// PhysicsModule: runs the physics of the active and the persistent scene in the engine's
// fixed step (simulate, then deliver trigger and collision callbacks) and moves interpolated
// bodies' transforms before each frame's updates. Construct it with the engine; it adds itself
// and removes itself when destroyed.
#pragma once

#include "platform/core/Engine.h"

namespace dj {

class PhysicsModule : public EngineModule {
 public:
  explicit PhysicsModule(Engine& engine);
  ~PhysicsModule() override;
  PhysicsModule(const PhysicsModule&) = delete;
  PhysicsModule& operator=(const PhysicsModule&) = delete;

  void BeginFrame(Engine& engine) override;
  void PhysicsStep(Engine& engine, float dt) override;
  void Shutdown(Engine& engine) override;

 private:
  Engine* engine_;
};

}  // namespace dj
