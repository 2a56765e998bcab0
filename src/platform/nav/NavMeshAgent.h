// NavMeshAgent: finds its way over the scene's navigation mesh to a destination. It does not
// move its object: whoever drives the object reads the path's corners and the desired
// velocity (towards the next corner at `speed`), and the agent follows its object's
// position each frame (and on Recalculate).
//
// On and off the mesh: the agent is on the mesh while the nearest mesh point lies within its
// radius plus the mesh's wall margin horizontally. Off the mesh it refuses new destinations
// (SetDestination returns false), keeps the one it had and points its desired velocity
// straight at it, so a vehicle pushed off the road heads back towards where it was going.
// In a scene without a mesh the agent counts as on the mesh and its path is the straight
// line to the destination.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/math/Vector.h"

namespace dj {

class NavMeshAgent : public Component {
  DJ_TYPE(NavMeshAgent, Component)
 public:
  static constexpr int kMaxCorners = 32;
  static constexpr int kMaxPathPolygons = 256;

  float radius = 0.5f;          ///< m
  float height = 2.0f;          ///< m
  float speed = 3.5f;           ///< m/s: length of the desired velocity
  float angularSpeed = 120;     ///< deg/s (kept for the scene author; the agent turns at once)
  float acceleration = 8;       ///< m/s² (kept for the scene author; full speed at once)
  int avoidancePriority = 50;   ///< 0..99 (kept for the scene author)
  float stoppingDistance = 0;   ///< m: the desired velocity is zero this near the end

  /// Sets the target; false (target unchanged) while the agent is off the mesh.
  bool SetDestination(Vector3 target);
  void ResetPath();
  Vector3 destination() const { return destination_; }
  bool hasDestination() const { return hasDestination_; }
  bool hasPath() const { return corners_.size() >= 2; }
  bool pathPartial() const { return partial_; }
  bool isOnNavMesh() const { return onMesh_; }
  /// The path from the agent's position to its destination (empty without one).
  const std::vector<Vector3>& corners() const { return corners_; }
  Vector3 steeringTarget() const { return steeringTarget_; }
  Vector3 desiredVelocity() const { return desiredVelocity_; }
  /// Length of the path left (m).
  float remainingDistance() const { return remaining_; }

  /// Follows the object's position and updates path and desired velocity now (also runs
  /// every frame).
  void Recalculate();

  void Awake() override;
  void Update() override { Recalculate(); }

 private:
  void StraightLine(Vector3 from);
  Vector3 destination_{};
  Vector3 pathDestination_{};
  Vector3 pathEnd_{};
  Vector3 steeringTarget_{};
  Vector3 desiredVelocity_{};
  float remaining_ = 0;
  bool hasDestination_ = false;
  bool onMesh_ = false;
  bool partial_ = false;
  int pathCount_ = 0;
  std::vector<uint32_t> polys_;  // the corridor of polygons (Detour references)
  std::vector<Vector3> corners_;
};

}  // namespace dj
