/*
 * Registers the AI driver's waypoints and brake zones and prepares their containers at creation.
 * One container gathers its list from its children; the other moves its listed zones to another
 * layer.
 */
#include "vehicle/ai/ZVK_AIWaypoints.h"

#include "platform/core/Layers.h"
#include "platform/core/Reflect.h"

namespace dj {

DJ_REGISTER(ZVK_Waypoint) {
  t.Field("targetSpeed", &ZVK_Waypoint::targetSpeed);
  t.Field("radius", &ZVK_Waypoint::radius);
}

DJ_REGISTER(ZVK_AIWaypointsContainer) {
  t.Field("waypoints", &ZVK_AIWaypointsContainer::waypoints);
  t.Method("GetAllWaypoints", &ZVK_AIWaypointsContainer::GetAllWaypoints);
}

DJ_REGISTER(ZVK_AIBrakeZone) {
  t.Field("targetSpeed", &ZVK_AIBrakeZone::targetSpeed);
  t.Field("distance", &ZVK_AIBrakeZone::distance);
}

DJ_REGISTER(ZVK_AIBrakeZonesContainer) { t.Field("brakeZones", &ZVK_AIBrakeZonesContainer::brakeZones); }

void ZVK_AIWaypointsContainer::Awake() { GetAllWaypoints(); }

void ZVK_AIWaypointsContainer::GetAllWaypoints() {
  // Emptied first, so repeated calls do not list a waypoint twice.
  waypoints.clear();
  for (ZVK_Waypoint* w : GetComponentsInChildren<ZVK_Waypoint>(true)) waypoints.emplace_back(w);
}

void ZVK_AIBrakeZonesContainer::Awake() {
  const int ignore = Layers::NameToLayer("Ignore Raycast");
  // Empty entries are skipped, and a negative layer index leaves the zones where they are.
  for (const Ref<SceneObject>& zone : brakeZones)
    if (SceneObject* o = zone.get(); o && ignore >= 0) o->SetLayer(ignore);
}

}  // namespace dj
