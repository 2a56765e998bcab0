// ZVK_FixedCamera: roadside rig tracking and repositioning.
#include "cameras/ZVK_FixedCamera.h"

#include "cameras/ZVK_Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/core/math/Mathf.h"
#include "platform/core/math/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "vehicle/controller/ZVK_CarControllerV4.h"

namespace dj {

// While canTrackNow is set, LateUpdate measures the distance, writes the zoom into the chase
// camera's targetFieldOfView, moves and aims the rig, and calls ChangePosition once the vehicle is
// out of range. ChangePosition does not check canTrackNow, so it can also be called from outside,
// as the chase camera does on occlusion. Both get the vehicle through Tracker and leave the rig
// untouched without one.
DJ_REGISTER(ZVK_FixedCamera) {
  using F = ZVK_FixedCamera;
  t.Field("maxDistance", &F::maxDistance);
  t.Field("minimumFOV", &F::minimumFOV);
  t.Field("maximumFOV", &F::maximumFOV);
  t.Field("canTrackNow", &F::canTrackNow);
  t.State("distance", &F::distance);
  t.State("targetPosition", &F::targetPosition);
  t.Method("ChangePosition", &F::ChangePosition);
}

namespace {
/// The chase camera this rig serves: the scene manager's, else the one mounted on it.
ZVK_Camera* Tracker(const ZVK_FixedCamera& rig) {
  if (ZVK_Camera* cam = ZVK_Camera::PlayerCamera()) return cam;
  return rig.GetComponentInChildren<ZVK_Camera>();
}
}  // namespace

ZVK_FixedCamera* ZVK_FixedCamera::Instance() {
  if (ZVK_FixedCamera* live = instance_.get(); live && live->isActiveAndEnabled()) return live;
  if (!Engine::Current()) return nullptr;
  instance_ = FindObjectOfType<ZVK_FixedCamera>();
  return instance_.get();
}

void ZVK_FixedCamera::OnEnable() {
  if (!instance_ || !instance_->isActiveAndEnabled()) instance_ = this;
}

void ZVK_FixedCamera::OnDisable() {
  // Only the holder clears the handle, so disabling another rig does not drop the current one.
  if (instance_.get() == this) instance_ = nullptr;
}

void ZVK_FixedCamera::LateUpdate() {
  if (!canTrackNow) return;
  ZVK_Camera* cam = Tracker(*this);
  ZVK_CarControllerV4* v = cam ? cam->cameraTarget.playerVehicle.get() : nullptr;
  if (!v) return;
  Transform& rig = transform();
  const Transform& vt = v->transform();
  const float speed = cam->cameraTarget.Speed();

  distance = Vector3::Distance(rig.position(), vt.position());
  const float a = distance > maxDistance / 10 ? maximumFOV : 70.0f;
  // The zoom is complete at two thirds of maxDistance. With the defaults, 20 m gives t = 0.6 and
  // 60 − 40 × 0.6 = 36 degrees; a maxDistance of 0 skips the division and uses minimumFOV.
  const float t = maxDistance > 0 ? Mathf::Min(1.5f * distance / maxDistance, 1.0f) : 1.0f;
  cam->targetFieldOfView = a + (minimumFOV - a) * t;
  // At 100 km/h the rig aims 5 m ahead of the vehicle.
  targetPosition = vt.position() + vt.forward() * speed * 0.05f;
  rig.Translate(-(vt.forward() * speed / 50) * Time::deltaTime(), Transform::Space::Self);
  rig.LookAt(targetPosition);
  if (distance > maxDistance) ChangePosition();
}

void ZVK_FixedCamera::ChangePosition() {
  ZVK_Camera* cam = Tracker(*this);
  ZVK_CarControllerV4* v = cam ? cam->cameraTarget.playerVehicle.get() : nullptr;
  if (!v) return;
  Transform& rig = transform();
  const Transform& vt = v->transform();
  const float angle = Random::Range(-15.0f, 15.0f);
  const Quaternion turn = Quaternion::AngleAxis(angle, vt.up());

  RaycastHit hit;
  // A hit on the vehicle's own colliders does not count as a wall, or the rig would be placed on
  // the vehicle.
  const bool wall = Physics::Raycast(vt.position() + Vector3::up() * 3, turn * vt.forward(), hit, maxDistance,
                                     Physics::kDefaultRaycastLayers, QueryTriggerInteraction::Ignore) &&
                    hit.collider && !hit.collider->isTrigger && !hit.collider->transform().IsChildOf(vt);
  if (wall) {
    rig.SetPosition(hit.point + Vector3::up() * Random::Range(0.5f, 2.5f));
  } else {
    rig.SetPosition(vt.position() + Vector3::up() * Random::Range(0.5f, 2.5f));
    // The turn must come before the Translate, which moves along the rig's own forward.
    rig.SetRotation(turn * vt.rotation());
    rig.Translate(Vector3::forward() * (maxDistance * 0.9f), Transform::Space::Self);
  }
  rig.LookAt(vt.position());
  // Relies on the LookAt just before it, which makes forward point at the vehicle. In the open
  // with maxDistance 50, 45 m ahead becomes about 40 m, inside the range that would trigger
  // another jump.
  rig.Translate(Vector3::forward() * 5, Transform::Space::Self);
}

}  // namespace dj
