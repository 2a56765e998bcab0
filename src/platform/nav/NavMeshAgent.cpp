/*
 * Works out, for one agent, the velocity it should take towards its destination; nothing here
 * moves the agent. SetDestination and ResetPath only change stored state, and Recalculate turns
 * that state into a corridor of polygons, a list of corners, a steering target and a desired
 * velocity. The corridor is kept between calls and searched anew only when the agent has left it
 * or the destination has moved. Without a mesh, off the mesh or without a route, StraightLine
 * heads directly for the destination.
 */
#include "platform/nav/NavMeshAgent.h"

#include <algorithm>

#include "platform/core/Reflect.h"
#include "platform/nav/NavMeshImpl.h"
#include "platform/nav/NavWorld.h"

namespace dj {

// Recalculate casts the storage of polys_ to dtPolyRef*, which needs both to have the same width.
static_assert(sizeof(dtPolyRef) == sizeof(uint32_t), "agent corridors hold 32-bit polygon references");

DJ_REGISTER(NavMeshAgent) {
  t.Field("radius", &NavMeshAgent::radius);
  t.Field("height", &NavMeshAgent::height);
  t.Field("speed", &NavMeshAgent::speed);
  t.Field("angularSpeed", &NavMeshAgent::angularSpeed);
  t.Field("acceleration", &NavMeshAgent::acceleration);
  t.Field("avoidancePriority", &NavMeshAgent::avoidancePriority);
  t.Field("stoppingDistance", &NavMeshAgent::stoppingDistance);
  t.Method("ResetPath", &NavMeshAgent::ResetPath);
}

namespace {
float HorizontalDistance(Vector3 a, Vector3 b) {
  const float dx = a.x - b.x, dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}
}  // namespace

void NavMeshAgent::Awake() {
  // Corridor writes up to kMaxPathPolygons entries straight into this storage, so it must have its
  // full size before the first Recalculate.
  polys_.assign(kMaxPathPolygons, 0);
  corners_.reserve(kMaxCorners);
  if (scene() && scene()->runsLifecycle()) Recalculate();
}

bool NavMeshAgent::SetDestination(Vector3 target) {
  // onMesh_ is set by Recalculate, so this depends on its last run. The path itself follows on the
  // next one.
  if (!onMesh_) return false;
  destination_ = target;
  hasDestination_ = true;
  return true;
}

void NavMeshAgent::ResetPath() {
  hasDestination_ = false;
  pathCount_ = 0;
  corners_.clear();
  desiredVelocity_ = {};
  remaining_ = 0;
}

void NavMeshAgent::StraightLine(Vector3 from) {
  corners_.clear();
  pathCount_ = 0;
  partial_ = false;
  desiredVelocity_ = {};
  remaining_ = 0;
  if (!hasDestination_) return;
  corners_.push_back(from);
  corners_.push_back(destination_);
  steeringTarget_ = destination_;
  remaining_ = (destination_ - from).magnitude();
  // The lower limit of 0.01 also keeps a vector of almost no length from being normalised.
  if (remaining_ > std::max(stoppingDistance, 0.01f)) desiredVelocity_ = (destination_ - from).normalized() * speed;
}

void NavMeshAgent::Recalculate() {
  if (!gameObject() || !scene()) return;
  const Vector3 pos = transform().position();
  NavMesh* mesh = NavWorld::Of(*scene()).mesh();
  if (!mesh) {
    // With no mesh the agent counts as on it, so SetDestination still accepts targets.
    onMesh_ = true;
    StraightLine(pos);
    return;
  }
  NavMesh::Impl& m = mesh->impl();
  // The mesh ends its agentRadius short of walls, so an agent close to one stands beside the mesh.
  // With radius 0.5 and a mesh built for 1.0, up to 1.5 m sideways is accepted.
  const float margin = std::max(radius, 0.1f) + mesh->settings().agentRadius;
  const Vector3 ext{margin + 1, std::max(height, 1.0f) + mesh->settings().agentMaxClimb + 1, margin + 1};
  dtPolyRef ref = 0;
  Vector3 snapped;
  onMesh_ = m.Nearest(pos, ext, ref, snapped) && HorizontalDistance(pos, snapped) <= margin;
  if (!onMesh_) {
    StraightLine(pos);
    return;
  }
  desiredVelocity_ = {};
  corners_.clear();
  remaining_ = 0;
  if (!hasDestination_) {
    pathCount_ = 0;
    return;
  }
  auto* polys = reinterpret_cast<dtPolyRef*>(polys_.data());
  // Keep the corridor while the agent is still on it and the destination has not moved;
  // drop the polygons already passed.
  int at = -1;
  // Measured against the destination last planned for, so small moves add up and force a new
  // search once they reach 0.5 m.
  if (pathCount_ > 0 && HorizontalDistance(destination_, pathDestination_) < 0.5f)
    for (int i = 0; i < pathCount_; ++i)
      if (polys[i] == ref) {
        at = i;
        break;
      }
  if (at > 0) {
    // With the agent on the third of five polygons, at is 2 and the last three move to the front.
    // When at is 0 the corridor stays as it is.
    std::copy(polys + at, polys + pathCount_, polys);
    pathCount_ -= at;
  } else if (at < 0) {
    pathCount_ = 0;
    dtPolyRef endRef = 0;
    Vector3 end;
    if (m.Nearest(destination_, {ext.x * 2, ext.y * 2, ext.z * 2}, endRef, end))
      pathCount_ = m.Corridor(ref, snapped, endRef, end, polys, kMaxPathPolygons, pathEnd_, partial_);
    pathDestination_ = destination_;
    if (pathCount_ == 0) {
      // Unreachable: head straight for it.
      StraightLine(pos);
      return;
    }
  }
  // Grown to the limit as a buffer for Straight, then cut to the real count; the reserve in Awake
  // avoids an allocation.
  corners_.resize(kMaxCorners);
  const int count = m.Straight(snapped, pathEnd_, polys, pathCount_, corners_.data(), kMaxCorners);
  corners_.resize(count);
  if (count == 0) return;
  for (int i = 1; i < count; ++i) remaining_ += (corners_[i] - corners_[i - 1]).magnitude();
  // Aims for the first corner more than 0.1 m away, since the first one is the agent's own
  // position; the last corner serves if none is.
  steeringTarget_ = corners_.back();
  for (int i = 1; i < count; ++i)
    if (HorizontalDistance(corners_[i], snapped) > 0.1f) {
      steeringTarget_ = corners_[i];
      break;
    }
  if (remaining_ > std::max(stoppingDistance, 0.01f) && HorizontalDistance(steeringTarget_, snapped) > 0.1f)
    desiredVelocity_ = (steeringTarget_ - snapped).normalized() * speed;
}

}  // namespace dj
