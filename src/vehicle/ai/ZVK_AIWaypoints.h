// The AI driver's scene data: waypoints with target speeds and their ordered container,
// brake zones and their container.
#pragma once

#include <vector>

#include "platform/core/Handle.h"
#include "vehicle/controller/ZVK_Core.h"

namespace dj {

/// A point of the AI's loop: the speed wanted when reaching it and how near counts as reached.
class ZVK_Waypoint : public ZVK_Core {
  DJ_TYPE(ZVK_Waypoint, ZVK_Core)
 public:
  float targetSpeed = 240;  ///< km/h
  float radius = 20;        ///< m
};

/// The loop: every ZVK_Waypoint under this object, in hierarchy order (rebuilt at creation).
class ZVK_AIWaypointsContainer : public ZVK_Core {
  DJ_TYPE(ZVK_AIWaypointsContainer, ZVK_Core)
 public:
  std::vector<Ref<ZVK_Waypoint>> waypoints;
  void Awake() override;
  /// Rebuilds `waypoints` from the children.
  void GetAllWaypoints();
};

/// Slows an AI vehicle that comes within `distance` to `targetSpeed`. Needs a collider (a
/// trigger will do) so the AI's area search finds it.
class ZVK_AIBrakeZone : public ZVK_Core {
  DJ_TYPE(ZVK_AIBrakeZone, ZVK_Core)
 public:
  float targetSpeed = 50;  ///< km/h
  float distance = 100;    ///< m
};

/// Groups brake zones; at creation each listed zone goes to the layer "Ignore Raycast" so
/// the AI's sensor rays pass through it.
class ZVK_AIBrakeZonesContainer : public ZVK_Core {
  DJ_TYPE(ZVK_AIBrakeZonesContainer, ZVK_Core)
 public:
  std::vector<Ref<SceneObject>> brakeZones;
  void Awake() override;
};

}  // namespace dj
