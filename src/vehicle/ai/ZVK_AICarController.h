// ZVK_AICarController: drives a full vehicle (the ZVK_CarControllerV4 above it) through the
// same input fields a player's inputs fill, with the controller's external-controller switch
// on. It follows a loop of waypoints, chases the nearest object with a tag or follows it at a
// distance, steering along a navigation agent's path; five sensor rays steer it round
// obstacles, brake zones slow it, and it backs out when stuck.
#pragma once

#include <string>
#include <vector>

#include "platform/core/EnumNames.h"
#include "platform/core/Event.h"
#include "platform/core/Handle.h"
#include "platform/core/Layers.h"
#include "platform/core/math/Vector.h"
#include "vehicle/ai/ZVK_AIWaypoints.h"
#include "vehicle/controller/ZVK_Core.h"

namespace dj {

class Collider;
class NavMeshAgent;

class ZVK_AICarController : public ZVK_Core {
  DJ_TYPE(ZVK_AICarController, ZVK_Core)
 public:
  enum class NavigationMode { FollowWaypoints = 0, ChaseTarget = 1, FollowTarget = 2 };

  Ref<ZVK_AIWaypointsContainer> waypointsContainer;  ///< found in the scene at creation when empty
  int currentWaypointIndex = 0;
  std::string targetTag = "Player";
  NavigationMode navigationMode = NavigationMode::FollowWaypoints;

  float raycastLength = 3;   ///< m
  float raycastAngle = 30;   ///< degrees, the widest sensor
  LayerMask obstacleLayers = LayerMask::All();
  Ref<SceneObject> obstacle;  ///< last object a sensor ray hit (output)
  bool useRaycasts = true;
  Vector3 rayOrigin{0, 0.1f, 2};  ///< vehicle-local

  // The AI's own inputs before they reach the vehicle.
  float steerInput = 0, throttleInput = 0, brakeInput = 0, handbrakeInput = 0;

  bool limitSpeed = false;    ///< false: maximumSpeed follows the vehicle's maxspeed
  float maximumSpeed = 100;   ///< km/h, throttle fades out above 90 % of it
  bool smoothedSteer = true;

  int lap = 0;
  bool stopAfterLap = false;
  int stopLap = 10;
  int totalWaypointPassed = 0;
  bool ignoreWaypointNow = false;

  int detectorRadius = 200;     ///< m
  int stopFollowDistance = 30;  ///< m

  std::vector<Ref<SceneObject>> targetsInZone;
  std::vector<Ref<ZVK_AIBrakeZone>> brakeZones;
  Ref<SceneObject> targetChase;
  Ref<ZVK_AIBrakeZone> targetBrake;

  static inline StaticEvent<ZVK_AICarController*> OnZVKAISpawned;
  static inline StaticEvent<ZVK_AICarController*> OnZVKAIDestroyed;

  /// Steer, throttle and brake 0, handbrake 1.
  void Stop();
  /// The entry nearest to the vehicle (the first of equal distances), or null.
  SceneObject* GetClosestEnemy(const std::vector<Ref<SceneObject>>& candidates) const;
  ZVK_AIBrakeZone* GetClosestBrakeZone(const std::vector<Ref<ZVK_AIBrakeZone>>& zones) const;

  NavMeshAgent* navigator() const;
  float rayInput() const { return rayInput_; }
  bool raycasting() const { return raycasting_; }
  bool reversingNow() const { return reversingNow_; }
  float resetTime() const { return resetTime_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  void SearchTargets();
  void SearchBrakeZones();
  void Raycasts();
  /// False when the step ends early (a mode without its data: the vehicle is held).
  bool Navigation();
  void CheckReset();
  void FeedVehicle();
  float DistanceTo(const Transform& t) const;
  void SetAgentDestination(Vector3 p);

  float rayInput_ = 0;
  bool raycasting_ = false;
  float resetTime_ = 0;
  bool reversingNow_ = false;
  bool updateTargets_ = false;
  float lastUpdatedTargets_ = 0;
  Ref<NavMeshAgent> navigator_;
};

DJ_ENUM(ZVK_AICarController::NavigationMode, "FollowWaypoints", "ChaseTarget", "FollowTarget");

}  // namespace dj
