// RayCast: the world's ray test. Candidates come from Bullet's broadphase; boxes, spheres and
// capsules (also inside compounds) are tested analytically, other shapes with Bullet's own
// single-object test. Bullet's convex ray casts miss or misplace hits on large boxes (a road
// slab of a kilometre) by decimetres, which a wheel probe cannot live with.
// A ray that starts inside a convex shape does not hit it.
#pragma once

#include <btBulletCollisionCommon.h>

#include <vector>

namespace dj {

struct RayHit {
  const btCollisionObject* object = nullptr;
  int childIndex = -1;   ///< compound child, else −1
  int triangle = -1;     ///< mesh or height-field triangle, else −1
  float fraction = 1;    ///< along from → to
  btVector3 normal{0, 1, 0};  ///< world, facing the ray's origin
};

class RayFilter {
 public:
  virtual ~RayFilter() = default;
  /// Broad test on the object (before any shape test).
  virtual bool AcceptObject(const btCollisionObject* o) const = 0;
  /// Test on a hit (childIndex −1 for non-compound objects).
  virtual bool AcceptHit(const btCollisionObject* o, int childIndex) const = 0;
};

/// Nearest accepted hit; with `all`, every accepted hit (nearest per object and child).
bool CastRay(btCollisionWorld& world, const btVector3& from, const btVector3& to, const RayFilter& filter, RayHit& nearest,
             std::vector<RayHit>* all = nullptr);

/// One of several short rays cast together (a vehicle's wheel probes).
struct RayQuery {
  btVector3 from, to;
  const RayFilter* filter = nullptr;  ///< decides the hits of this ray
  RayHit hit;
  bool found = false;
};

/// Casts `count` rays with one broadphase query over their joint bounds; `objects` decides
/// which objects are candidates for all of them. No allocation.
void CastRays(btCollisionWorld& world, RayQuery* rays, int count, const RayFilter& objects);

}  // namespace dj
