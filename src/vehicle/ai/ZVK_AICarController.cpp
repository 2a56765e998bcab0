// ZVK_AICarController: area searches each frame, then per physics step sensor rays,
// navigation, the stuck check and feeding the vehicle, in that order.
#include "vehicle/ai/ZVK_AICarController.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/Scene.h"
#include "platform/core/math/Mathf.h"
#include "platform/core/math/Quaternion.h"
#include "platform/data/ReflectLayerMask.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "vehicle/controller/ZVK_CarControllerV4.h"
#include "vehicle/controller/ZVK_WheelCollider.h"

namespace dj {

DJ_REGISTER(ZVK_AICarController) {
  using A = ZVK_AICarController;
  t.Field("waypointsContainer", &A::waypointsContainer);
  t.Field("currentWaypointIndex", &A::currentWaypointIndex);
  t.Field("targetTag", &A::targetTag);
  t.Field("navigationMode", &A::navigationMode);
  t.Field("raycastLength", &A::raycastLength);
  t.Field("raycastAngle", &A::raycastAngle);
  t.Field("obstacleLayers", &A::obstacleLayers);
  t.Field("useRaycasts", &A::useRaycasts);
  t.Field("rayOrigin", &A::rayOrigin);
  t.Field("limitSpeed", &A::limitSpeed);
  t.Field("maximumSpeed", &A::maximumSpeed);
  t.Field("smoothedSteer", &A::smoothedSteer);
  t.Field("stopAfterLap", &A::stopAfterLap);
  t.Field("stopLap", &A::stopLap);
  t.Field("detectorRadius", &A::detectorRadius);
  t.Field("stopFollowDistance", &A::stopFollowDistance);
  t.State("obstacle", &A::obstacle);
  t.State("steerInput", &A::steerInput);
  t.State("throttleInput", &A::throttleInput);
  t.State("brakeInput", &A::brakeInput);
  t.State("handbrakeInput", &A::handbrakeInput);
  t.State("lap", &A::lap);
  t.State("totalWaypointPassed", &A::totalWaypointPassed);
  t.State("ignoreWaypointNow", &A::ignoreWaypointNow);
  t.State("targetsInZone", &A::targetsInZone);
  t.State("brakeZones", &A::brakeZones);
  t.State("targetChase", &A::targetChase);
  t.State("targetBrake", &A::targetBrake);
  t.Method("Stop", &A::Stop);
}

namespace {
// Both lists are reserved to this size in Awake() and never filled beyond it, so adding entries
// during a search does not reallocate.
constexpr int kMaxTrackedTargets = 64;

bool Alive(const SceneObject* o) { return o && o->activeInHierarchy(); }
float ClampF(float x, float lo, float hi) { return std::min(std::max(x, lo), hi); }
}  // namespace

void ZVK_AICarController::Awake() {
  if (!waypointsContainer) waypointsContainer = FindObjectOfType<ZVK_AIWaypointsContainer>();
  targetsInZone.reserve(kMaxTrackedTargets);
  brakeZones.reserve(kMaxTrackedTargets);
  ZVK_CarControllerV4* vehicle = CarController();
  // The navigator hangs under the vehicle when there is one, so it travels along with it;
  // otherwise under this object.
  SceneObject& owner = vehicle ? *vehicle->gameObject() : *gameObject();
  SceneObject* nav = owner.scene()->CreateObject("Navigator", &owner.transform());
  nav->transform().SetLocalPosition({0, 0, 0});
  nav->transform().SetLocalRotation(Quaternion::identity());
  NavMeshAgent* agent = nav->AddComponent<NavMeshAgent>();
  agent->radius = 1;
  // Speed 1 keeps the agent's desired velocity about as long as a direction vector, which
  // Navigation() reads as steer. The huge turning and acceleration values let that direction
  // change practically at once.
  agent->speed = 1;
  agent->angularSpeed = 100000;
  agent->acceleration = 100000;
  agent->height = 1;
  agent->avoidancePriority = 0;
  navigator_ = agent;
}

void ZVK_AICarController::OnEnable() {
  // With this switch on, the vehicle's Inputs() no longer copies the player's inputs over the
  // values FeedVehicle() writes. OnDisable() hands the vehicle back.
  if (ZVK_CarControllerV4* vehicle = CarController()) vehicle->externalController = true;
  OnZVKAISpawned.Raise(this);
}

void ZVK_AICarController::OnDisable() {
  if (ZVK_CarControllerV4* vehicle = CarController()) vehicle->externalController = false;
  OnZVKAIDestroyed.Raise(this);
}

NavMeshAgent* ZVK_AICarController::navigator() const { return navigator_.get(); }

// Changes the AI's own inputs only. They reach the vehicle through FeedVehicle(), which
// FixedUpdate() also runs after Navigation() has returned false.
void ZVK_AICarController::Stop() {
  steerInput = 0;
  throttleInput = 0;
  brakeInput = 0;
  handbrakeInput = 1;
}

float ZVK_AICarController::DistanceTo(const Transform& t) const {
  return (t.position() - transform().position()).magnitude();
}

SceneObject* ZVK_AICarController::GetClosestEnemy(const std::vector<Ref<SceneObject>>& candidates) const {
  SceneObject* best = nullptr;
  float bestDistance = 0;
  for (const Ref<SceneObject>& r : candidates) {
    SceneObject* o = r.get();
    // Entries whose object is gone are skipped, so a list of dead references gives null.
    if (!o) continue;
    const float d = DistanceTo(o->transform());
    if (!best || d < bestDistance) {
      best = o;
      bestDistance = d;
    }
  }
  return best;
}

ZVK_AIBrakeZone* ZVK_AICarController::GetClosestBrakeZone(const std::vector<Ref<ZVK_AIBrakeZone>>& zones) const {
  ZVK_AIBrakeZone* best = nullptr;
  float bestDistance = 0;
  for (const Ref<ZVK_AIBrakeZone>& r : zones) {
    ZVK_AIBrakeZone* z = r.get();
    if (!z) continue;
    const float d = DistanceTo(z->transform());
    if (!best || d < bestDistance) {
      best = z;
      bestDistance = d;
    }
  }
  return best;
}

void ZVK_AICarController::SetAgentDestination(Vector3 p) {
  // Away from the navigation mesh the request is dropped; Navigation() asks again on each step.
  if (NavMeshAgent* agent = navigator_.get(); agent && agent->isOnNavMesh()) agent->SetDestination(p);
}

// --- Frame --------------------------------------------------------------------------------

void ZVK_AICarController::Update() {
  ZVK_CarControllerV4* vehicle = CarController();
  if (!vehicle || !vehicle->canControl) return;
  // Without limitSpeed a maximumSpeed set from outside lasts only until the next frame.
  if (!limitSpeed) maximumSpeed = vehicle->maxspeed;

  // The navigator sits on the front axle, one metre ahead of it.
  if (NavMeshAgent* agent = navigator_.get()) {
    float axle = 0;
    if (ZVK_WheelCollider* fl = vehicle->FrontLeftWheelCollider.get())
      axle = vehicle->transform().InverseTransformPoint(fl->transform().position()).z;
    // The position is set afresh before the one-metre shift; shifting from the last position would
    // push the navigator a metre further away each frame.
    agent->transform().SetLocalPosition({0, 0, axle});
    agent->transform().Translate({0, 0, 1});
    agent->Recalculate();
  }

  SearchTargets();
  SearchBrakeZones();
  // The flag starts false and is cleared by each search, so the area is walked about once a second
  // and for the first time after one second. The brake-zone choice above is renewed every frame.
  if (!updateTargets_) {
    lastUpdatedTargets_ += Time::deltaTime();
    if (lastUpdatedTargets_ >= 1) updateTargets_ = true;
  }
}

void ZVK_AICarController::SearchTargets() {
  if (!updateTargets_) return;
  updateTargets_ = false;
  lastUpdatedTargets_ = 0;
  const Vector3 here = transform().position();
  ZVK_CarControllerV4* vehicle = CarController();
  Transform* self = vehicle ? &vehicle->transform() : &transform();
  // Every collider within the radius (a walk over the loaded objects: the physics overlap
  // query allocates inside Bullet, this does not).
  const float radius = static_cast<float>(detectorRadius);
  // Objects in the persistent scene are not in the active scene's list, so both are walked.
  Scene* scenes[2] = {&Engine::Get().activeScene(), &Engine::Get().persistentScene()};
  for (Scene* s : scenes)
    for (const auto& object : s->objects()) {
      if (!object->activeInHierarchy()) continue;
      for (const auto& component : object->components()) {
        auto* c = dynamic_cast<Collider*>(component.get());
        if (!c || !c->enabled()) continue;
        // Measured to the collider's nearest point, so a long wall counts when its edge is in
        // range. Comparing squares spares the root: 200 m becomes 40000.
        if ((c->ClosestPoint(here) - here).sqrMagnitude() > radius * radius) continue;
        // The tag is tested on the topmost object, and that object is what gets stored. Several
        // colliders of one target therefore share a single entry.
        SceneObject* root = c->gameObject()->transform().root()->gameObject();
        // The vehicle never chases itself.
        if (root->CompareTag(targetTag) && &root->transform() != self->root() &&
            targetsInZone.size() < kMaxTrackedTargets &&
            std::none_of(targetsInZone.begin(), targetsInZone.end(), [&](const Ref<SceneObject>& r) { return r.get() == root; }))
          targetsInZone.emplace_back(root);
        // A brake zone, unlike a target, must sit on the same object as the collider.
        if (auto* zone = c->GetComponent<ZVK_AIBrakeZone>();
            zone && brakeZones.size() < kMaxTrackedTargets &&
            std::none_of(brakeZones.begin(), brakeZones.end(), [&](const Ref<ZVK_AIBrakeZone>& r) { return r.get() == zone; }))
          brakeZones.emplace_back(zone);
      }
    }
  // Entries are kept up to 10 % beyond the search radius (220 m for 200), so one near the edge
  // does not come and go with each search. This distance runs to the object's position, not to its
  // nearest point.
  const float limit = 1.1f * static_cast<float>(detectorRadius);
  std::erase_if(targetsInZone, [&](const Ref<SceneObject>& r) {
    SceneObject* o = r.get();
    return !Alive(o) || DistanceTo(o->transform()) > limit;
  });
  targetChase = GetClosestEnemy(targetsInZone);
}

// Only drops and ranks zones; new ones are added by SearchTargets(), which walks the colliders
// anyway.
void ZVK_AICarController::SearchBrakeZones() {
  const float limit = 1.1f * static_cast<float>(detectorRadius);
  std::erase_if(brakeZones, [&](const Ref<ZVK_AIBrakeZone>& r) {
    ZVK_AIBrakeZone* z = r.get();
    return !z || !z->isActiveAndEnabled() || DistanceTo(z->transform()) > limit;
  });
  targetBrake = GetClosestBrakeZone(brakeZones);
}

// --- Physics step -------------------------------------------------------------------------

void ZVK_AICarController::FixedUpdate() {
  ZVK_CarControllerV4* vehicle = CarController();
  if (!vehicle || !vehicle->canControl) return;
  if (useRaycasts) Raycasts();
  // When Navigation() ends early the vehicle is being held on purpose, so standing still must not
  // count as being stuck.
  if (Navigation()) CheckReset();
  FeedVehicle();
}

void ZVK_AICarController::Raycasts() {
  ZVK_CarControllerV4* vehicle = CarController();
  const Transform& body = vehicle->transform();
  const int third = static_cast<int>(raycastAngle / 3);
  const int wide = static_cast<int>(raycastAngle);
  // With 30 degrees the rays go out at 0, 10, 30, -30 and -10. The casts to int drop fractions: 20
  // degrees gives a third of 6.
  const int angles[5] = {0, third, wide, -wide, -third};
  const Vector3 origin = body.TransformPoint(rayOrigin);
  const Transform* selfRoot = const_cast<Transform&>(body).root();
  SceneObject* chased = targetChase.get();
  float input = 0;
  bool hitFlag = false;
  for (int angle : angles) {
    const Vector3 dir = Quaternion::AngleAxis(static_cast<float>(angle), body.up()) * body.forward();
    RaycastHit hit;
    if (!Physics::Raycast(origin, dir, hit, raycastLength, obstacleLayers, QueryTriggerInteraction::Ignore)) continue;
    Collider* c = hit.collider.get();
    if (!c || c->isTrigger) continue;
    SceneObject* hitObject = c->gameObject();
    // A ray that meets the vehicle's own parts is given up; it does not look for anything behind
    // them.
    if (hitObject->transform().root() == selfRoot) continue;
    // While chasing, the target is meant to be reached and so is no obstacle. In FollowTarget mode
    // it does count as one.
    const bool onTarget = navigationMode == NavigationMode::ChaseTarget && chased &&
                          (hitObject == chased || hitObject->transform().IsChildOf(chased->transform()));
    if (!onTarget) {
      if (angle != 0) {
        const float s = angle > 0 ? 1.0f : -1.0f;
        // Each side ray steers away from its own side, harder the nearer the hit: 1 m of 3 on a
        // positive angle adds -0.67. The middle ray has no side, so it only marks the obstacle.
        input -= s * (1 - ClampF(hit.distance / raycastLength, 0, 1));
      }
      obstacle = hitObject;
      hitFlag = true;
    } else {
      obstacle = hitFlag ? hitObject : nullptr;
    }
  }
  rayInput_ = ClampF(input, -1, 1);
  raycasting_ = hitFlag;
  // Needs a strong push: a single side hit at 1.4 m of 3 gives 0.53 and lets the rays overrule the
  // path, while one at 1.6 m gives 0.47 and is only added to it.
  ignoreWaypointNow = hitFlag && std::fabs(rayInput_) > 0.5f;
}

bool ZVK_AICarController::Navigation() {
  ZVK_CarControllerV4* vehicle = CarController();
  const Transform& body = vehicle->transform();
  const float v = vehicle->speed;
  // Full up to 90 % of maximumSpeed, then down to zero at 100 %: 95 of 100 km/h gives 10 - 9.5 =
  // 0.5.
  const float fade = ClampF(10 - 10 * std::min(v / maximumSpeed, 1.0f), 0, 1);
  // Starts from the last step's values, which stay in place where a mode below leaves them alone
  // during reversing.
  float throttle = throttleInput, brake = brakeInput, handbrake = handbrakeInput;

  // Path steer.
  float n = 0;
  if (NavMeshAgent* agent = navigator_.get()) {
    n = ClampF(body.InverseTransformDirection(agent->desiredVelocity()).x, -1, 1);
    // Beyond 0.4 the steer snaps to full lock; smaller values pass unchanged, so 0.3 stays 0.3 and
    // 0.41 becomes 1.
    if (n > 0.4f) n = 1;
    else if (n < -0.4f) n = -1;
  }

  switch (navigationMode) {
    case NavigationMode::FollowWaypoints: {
      ZVK_AIWaypointsContainer* container = waypointsContainer.get();
      if (!container) {
        Log::Error("ZVK", "Waypoints Container Couldn't Found!");
        Stop();
        return false;
      }
      auto& points = container->waypoints;
      // Removes dead waypoints from the container itself, which moves later ones to lower indexes.
      // The range check on currentWaypointIndex below relies on this having run.
      std::erase_if(points, [](const Ref<ZVK_Waypoint>& w) { return !w; });
      if (points.empty()) {
        Log::Error("ZVK", "Waypoints Container Doesn't Have Any Waypoints!");
        Stop();
        return false;
      }
      // lap counts finished rounds from 0, so stopLap 10 stops the vehicle once ten rounds are
      // complete.
      if (stopAfterLap && lap >= stopLap) {
        Stop();
        return false;
      }
      if (currentWaypointIndex < 0 || currentWaypointIndex >= static_cast<int>(points.size())) currentWaypointIndex = 0;
      ZVK_Waypoint* w = points[currentWaypointIndex].get();
      const float d = DistanceTo(w->transform());
      SetAgentDestination(w->transform().position());
      if (d != 0 && d < w->radius) {
        ++currentWaypointIndex;
        ++totalWaypointPassed;
        if (currentWaypointIndex >= static_cast<int>(points.size())) {
          currentWaypointIndex = 0;
          ++lap;
        }
        // Aims at the following point within the same step, so the agent does not spend a step
        // heading for one already reached.
        SetAgentDestination(points[currentWaypointIndex]->transform().position());
      }
      if (!reversingNow_) {
        const float r = points[currentWaypointIndex]->radius;
        // The braking distance grows with speed: radius 20 gives 20 m at 30 km/h and 80 m at 120
        // km/h. Outside it the waypoint's target speed has no effect.
        const bool near = d < r * v / 30;
        // Throttle and brake each ramp over 1 km/h around the target: for 50 km/h, 49.5 gives
        // throttle 0.5 and 50.4 gives brake 0.4.
        throttle = (near ? ClampF(w->targetSpeed - v, 0, 1) : 1) * fade;
        brake = near ? ClampF(v - w->targetSpeed, 0, 1) : 0;
        handbrake = 0;
      }
      break;
    }
    case NavigationMode::ChaseTarget: {
      SceneObject* target = targetChase.get();
      if (!target) {
        Stop();
        return false;
      }
      SetAgentDestination(target->transform().position());
      if (!reversingNow_) {
        throttle = fade;
        brake = 0;
        handbrake = 0;
      }
      break;
    }
    case NavigationMode::FollowTarget: {
      SceneObject* target = targetChase.get();
      if (!target) {
        Stop();
        return false;
      }
      SetAgentDestination(target->transform().position());
      const float d = DistanceTo(target->transform());
      // The zone widens from one following distance at standstill to five at 50 km/h and above.
      const float k = 1 + 4 * ClampF(v / 50, 0, 1);
      const float keep = static_cast<float>(stopFollowDistance);
      if (!reversingNow_) {
        const bool close = d < k * keep;
        // Stays 1 until the target is nearer than the following distance; a distance of 0 also
        // gives 1 and avoids the division.
        const float f = keep > 0 ? std::min(d / keep, 1.0f) : 1.0f;
        // For a distance of 30 m: at 27 m f is 0.9, throttle 0.4 and brake 0.5. Throttle reaches 0
        // at 25 m and the brake is full at 24 m.
        throttle = (close ? 6 * f - 5 : 1) * fade;
        brake = close ? 5 - 5 * f : 0;
        handbrake = 0;
      }
      break;
    }
  }

  if (!reversingNow_) {
    // In a full-lock turn the added third of brake also exceeds the 0.25 limit further down, which
    // takes the throttle away altogether.
    if (v > 30) {
      throttle -= std::fabs(n) / 3;
      brake += std::fabs(n) / 3;
    }
    if (navigationMode == NavigationMode::FollowTarget) {
      if (throttle < 0.05f) throttle = 0;
      if (brake < 0.05f) brake = 0;
    }
  }
  // Comes after the navigation modes so that a zone overrules their pedals.
  if (ZVK_AIBrakeZone* zone = targetBrake.get();
      zone && DistanceTo(zone->transform()) < zone->distance && v > zone->targetSpeed) {
    throttle = 0;
    brake = 1;
  }
  if (brake > 0.25f) throttle = 0;
  const float steer = ignoreWaypointNow ? rayInput_ : n + rayInput_;
  // Rolling backwards turns the vehicle the other way for the same wheel angle, so direction -1
  // flips the steer.
  steerInput = ClampF(steer, -1, 1) * static_cast<float>(vehicle->direction);
  throttle = Mathf::Clamp01(throttle);
  brake = Mathf::Clamp01(brake);
  handbrake = std::max(handbrake, 0.0f);
  // Full brake is what makes an automatic vehicle shift into reverse in its Inputs(). Once in
  // reverse, FeedVehicle() passes this same value on as throttle.
  if (reversingNow_) {
    handbrake = 0;
    throttle = 0;
    brake = 1;
  } else if (v < 5 && brake >= 0.5f) {
    // Near standstill the handbrake does the holding, because a brake input above 0.9 could make
    // the automatic gearbox select reverse.
    brake = 0;
    handbrake = 1;
  }
  throttleInput = throttle;
  brakeInput = brake;
  handbrakeInput = handbrake;
  return true;
}

void ZVK_AICarController::CheckReset() {
  ZVK_CarControllerV4* vehicle = CarController();
  if (navigationMode == NavigationMode::FollowTarget) {
    // Close behind its target the vehicle is supposed to stand, so the stuck timer is cleared.
    if (SceneObject* target = targetChase.get();
        target && DistanceTo(target->transform()) < static_cast<float>(stopFollowDistance)) {
      reversingNow_ = false;
      resetTime_ = 0;
      return;
    }
  }
  const float v = vehicle->speed;
  float forward = 0;
  if (Rigidbody* body = vehicle->Rigid()) forward = vehicle->transform().InverseTransformDirection(body->velocity()).z;
  // Counts time spent slow and not moving forward. Faster driving only pauses the count; it
  // returns to 0 at 25 km/h or at 4 s.
  if (v <= 5 && forward <= 1) resetTime_ += Time::deltaTime();
  // Reversing starts at 2 s of counted time and ends at 4 s or at 25 km/h. Above 5 km/h the count
  // stands still, so a brisk reverse can last longer than two seconds.
  if (resetTime_ >= 2) reversingNow_ = true;
  if (resetTime_ >= 4 || v >= 25) {
    reversingNow_ = false;
    resetTime_ = 0;
  }
}

void ZVK_AICarController::FeedVehicle() {
  ZVK_CarControllerV4* vehicle = CarController();
  if (vehicle->changingGear || vehicle->cutGas) {
    vehicle->throttleInput = 0;
    vehicle->brakeInput = 0;
  } else if (vehicle->direction == 1) {
    vehicle->throttleInput = Mathf::Clamp01(throttleInput);
    vehicle->brakeInput = Mathf::Clamp01(brakeInput);
  } else {
    // In any direction other than 1 the pedals swap, since there the vehicle's throttle drives it
    // backwards.
    vehicle->throttleInput = Mathf::Clamp01(brakeInput);
    vehicle->brakeInput = Mathf::Clamp01(throttleInput);
  }
  // Closes a share of the gap per step: 0.02 s gives 0.4, and steps of 0.05 s or more go all the
  // way.
  if (smoothedSteer)
    vehicle->steerInput += (steerInput - vehicle->steerInput) * ClampF(Time::deltaTime() * 20, 0, 1);
  else
    vehicle->steerInput = steerInput;
  vehicle->handbrakeInput = handbrakeInput;
}

}  // namespace dj
