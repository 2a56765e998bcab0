// Physics: the game's entry point to the simulation of the loaded scenes: gravity, ray, line
// and sphere queries, and explicit transform sync. Queries look at the active and the
// persistent scene and see poses as of the last step (or the last SyncTransforms).
#pragma once

#include <limits>
#include <vector>

#include "platform/core/Layers.h"
#include "platform/core/math/Vector.h"
#include "platform/physics/RaycastHit.h"

namespace dj {

class Collider;

/// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

class Physics {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  /// Every layer but "Ignore Raycast" (2).
  static constexpr LayerMask kDefaultRaycastLayers = LayerMask(~(1u << 2));

  /// m/s², default (0, −9.81, 0); applies to every world from the next step.
  static Vector3 gravity();
  static void SetGravity(Vector3 g);
  /// What UseGlobal means for queries (default true: triggers are hit).
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool hit);

  /// Nearest hit along a ray from `origin` (direction need not be unit; zero gives no hit).
  /// A ray starting inside a convex collider does not hit that collider.
  static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                      LayerMask layerMask = kDefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                      LayerMask layerMask = kDefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  /// Every hit along the ray, nearest first.
  static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                                            LayerMask layerMask = kDefaultRaycastLayers,
                                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  /// Is there a collider between two points (nearest hit from `start`)?
  static bool Linecast(Vector3 start, Vector3 end, LayerMask layerMask = kDefaultRaycastLayers,
                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Linecast(Vector3 start, Vector3 end, RaycastHit& hit, LayerMask layerMask = kDefaultRaycastLayers,
                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  /// Sweeps a sphere; colliders already overlapping it at the origin are not reported.
  static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                         float maxDistance = kInfinity, LayerMask layerMask = kDefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  /// Colliders touching or inside a sphere (each once, in no set order).
  static std::vector<Collider*> OverlapSphere(Vector3 position, float radius, LayerMask layerMask = LayerMask::All(),
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  /// The same into a caller-owned list (cleared first); returns the count.
  static int OverlapSphereNonAlloc(Vector3 position, float radius, std::vector<Collider*>& results,
                                   LayerMask layerMask = LayerMask::All(),
                                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  /// Pushes transform edits (moved static colliders, teleported bodies, resized shapes) into
  /// the simulation now, so queries see them before the next step.
  static void SyncTransforms();
};

}  // namespace dj
