// PhysicsWorld: the simulation of one scene (created on first use through
// scene.Extension<PhysicsWorld>()). The physics module steps it and delivers its events;
// components register themselves. Bullet stays behind the private implementation.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Layers.h"
#include "platform/core/Scene.h"
#include "platform/physics/Physics.h"

namespace dj {

class PhysicsWorldImpl;

class PhysicsWorld : public SceneExtension {
 public:
  /// Length of one Bullet step (s): an engine step of dt is simulated as ceil(dt / kMaxSubStep)
  /// equal Bullet steps (one step at the default 0.02 s).
  static constexpr float kMaxSubStep = 0.02f;

  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld() override;

  Scene& scene() { return scene_; }
  /// Simulates dt seconds: syncs edits, runs the wheels, steps Bullet, writes poses back and
  /// gathers trigger and collision events.
  void Step(float dt);
  /// Calls the gathered callbacks (OnTrigger*, OnCollision*), then forgets them.
  void DeliverEvents();
  void SyncTransforms();
  /// Writes interpolated or extrapolated poses of bodies that ask for it; `alpha` is the
  /// fraction of a step elapsed since the last one.
  void ApplyInterpolation(float alpha);
  int64_t stepCount() const;

  bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask, bool hitTriggers,
               RaycastHit* hit) const;
  void RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask, bool hitTriggers,
                  std::vector<RaycastHit>& out) const;
  bool SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance, LayerMask mask,
                  bool hitTriggers, RaycastHit* hit) const;
  void OverlapSphere(Vector3 position, float radius, LayerMask mask, bool hitTriggers,
                     std::vector<Collider*>& out) const;

  PhysicsWorldImpl& impl() { return *impl_; }

 private:
  Scene& scene_;
  std::unique_ptr<PhysicsWorldImpl> impl_;
};

}  // namespace dj
