// RaycastVehiclePeer: Bullet's own ray-cast vehicle carrying the plain test chassis, in a
// world of its own. It exists only as the reference the wheel collider's cost is compared
// with (bench/bench_physics.cpp); the game never uses it.
#pragma once

#include <memory>

namespace dj {

class RaycastVehiclePeer {
 public:
  /// `count` chassis (1500 kg, 1.8 × 1.4 × 4.2 m, four 0.35 m wheels, spring 45000 N/m,
  /// damper 2500 N·s/m, travel 0.2 m) on a flat slab, spaced on a grid.
  explicit RaycastVehiclePeer(int count);
  ~RaycastVehiclePeer();
  RaycastVehiclePeer(const RaycastVehiclePeer&) = delete;
  RaycastVehiclePeer& operator=(const RaycastVehiclePeer&) = delete;

  /// Drive force (N) on the rear wheels and steer angle (radians) of the front wheels.
  void SetInputs(int vehicle, float rearForce, float steer);
  float Speed(int vehicle) const;  ///< m/s
  int count() const;
  /// One Bullet step of `dt` seconds for every vehicle.
  void Step(float dt);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace dj
