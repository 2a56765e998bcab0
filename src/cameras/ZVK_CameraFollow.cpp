// ZVK_Camera follows: third person, hood, fixed rig, cinematic rig and top-down, and the
// occlusion line test they share.
#include <cmath>

#include "cameras/ZVK_Camera.h"
#include "cameras/ZVK_CinematicCamera.h"
#include "cameras/ZVK_FixedCamera.h"
#include "platform/core/Engine.h"
#include "platform/core/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "vehicle/controller/ZVK_CarControllerV4.h"

namespace dj {

// Each mode function poses the rig for one camera mode from the followed vehicle, and TPS,
// CINEMATIC and TOP also set targetFieldOfView. TPS, FPS and TOP use playerVehicle without a null
// check, so one must be set before they run. OcclusionHit is the shared line test: TPS pulls the
// camera in front of the obstacle at once, while OccludedTest only raises the occluded flag, which
// FIXED answers with a new spot and CINEMATIC with a switch to TPS.
void ZVK_Camera::TPS() {
  ZVK_CarControllerV4* v = cameraTarget.playerVehicle.get();
  Transform& rig = transform();
  const Transform& vt = v->transform();
  const float dt = Time::deltaTime();

  // Starts from the rotation saved before the final tilt; otherwise the Slerp would begin at the
  // tilted pose and the tilt would feed into itself every frame.
  rig.SetRotation(TPSLastRotation);

  direction = TPSAutoReverse ? v->direction : 1;
  // Neutral (0) would give no look direction: keep looking ahead.
  if (direction == 0) direction = 1;
  if (lookBackNow) direction = -direction;

  Vector3 look = vt.forward() * static_cast<float>(direction);
  if (v->driftMode) {
    Rigidbody* body = v->Rigid();
    Vector3 local = vt.InverseTransformDirection(body ? body->velocity() : Vector3::zero());
    local.y = 0;
    // While drifting the camera looks along the velocity in the vehicle's own plane. The added
    // tenth of forward keeps the vector from being zero when the vehicle stands still.
    look = vt.TransformDirection(local) + vt.forward() * static_cast<float>(direction) * 0.1f;
  }
  const Vector3 wanted = Quaternion::LookRotation(look, Vector3::up()).eulerAngles();
  const Vector3 current = rig.eulerAngles();
  // A locked axis follows the vehicle; an unlocked pitch or yaw keeps the rig's present angle, and
  // an unlocked roll goes to 0.
  const float pitch = TPSLockX ? wanted.x : current.x;
  const float yaw = TPSLockY ? wanted.y : current.y;
  const float roll = TPSLockZ ? vt.eulerAngles().z : 0.0f;

  float damping = TPSRotationDamping;
  // Zero damping makes the Slerp factor 0, which holds the rotation while the vehicle is airborne.
  if (TPSFreeFall && Time::timeSinceLevelLoad() >= 1 && !v->driftMode && !v->isGrounded) damping = 0;
  // With damping 0.5 and dt 0.02 the factor is 0.1, a tenth of the remaining turn in this frame.
  rig.SetRotation(Quaternion::Slerp(rig.rotation(), Quaternion::Euler(pitch, yaw, roll), damping * 10 * dt));

  if (useOrbitInTPSCameraMode && (orbitX != 0 || orbitY != 0)) {
    const Vector3 e = rig.eulerAngles();
    // Orbit values replace the follow angles as absolute angles and are not added to them; 0 on
    // one axis means that axis keeps following.
    rig.SetEulerAngles({orbitY != 0 ? orbitY : e.x, orbitX != 0 ? orbitX : e.y, 0});
  }

  // Needs the final rotation from above, because the distance runs along the rig's own forward,
  // while the offset turns with the vehicle and the height follows world up.
  Vector3 position = vt.position() + vt.rotation() * TPSOffset - rig.forward() * TPSDistance + Vector3::up() * TPSHeight;
  if (TPSDynamic && !v->driftMode) position -= vt.rotation() * acceleration_Smoothed / 20;
  rig.SetPosition(position);

  if (useOcclusion) {
    RaycastHit hit;
    if (OcclusionHit(vt.position(), position, hit)) rig.SetPosition(hit.point + hit.normal * 0.2f);
  }

  if (dt != 0) {
    collisionPos = Vector3::Lerp(collisionPos, Vector3::zero(), Mathf::Min(5 * dt, 1.0f));
    collisionRot = Quaternion::Lerp(collisionRot, Quaternion::identity(), 5 * dt);
  }
  // When the pivot is the rig itself, writing its local pose would overwrite the position just
  // set.
  if (SceneObject* p = pivot.get(); p && p != gameObject()) {
    Transform& pt = p->transform();
    pt.SetLocalPosition(Vector3::Lerp(pt.localPosition(), collisionPos, Mathf::Min(10 * dt, 1.0f)));
    pt.SetLocalRotation(Quaternion::Slerp(pt.localRotation(), collisionRot, 10 * dt));
  }

  TPSLastRotation = rig.rotation();

  const float sideways = Mathf::Clamp(cameraTarget.Velocity().x, -10.0f, 10.0f);
  // The clamp caps the last factor at 10 × 0.04 = 0.4, so the tilt stays within 0.4 ×
  // TPSTiltMultiplier × TPSTiltMaximum either way.
  TPSTiltAngle = TPSTiltMultiplier * TPSTiltMaximum * sideways * 0.04f;
  rig.SetRotation(rig.rotation() * Quaternion::Euler(TPSPitch, 0, TPSYaw + TPSTiltAngle));

  // Widens in reverse too; 75 km/h gives the midpoint of the range, and 150 km/h or more the
  // maximum.
  targetFieldOfView =
      TPSMinimumFOV + (TPSMaximumFOV - TPSMinimumFOV) * Mathf::Min(std::fabs(cameraTarget.Speed()) / 150, 1.0f);
}

void ZVK_Camera::FPS() {
  ZVK_CarControllerV4* v = cameraTarget.playerVehicle.get();
  Quaternion r = v->transform().rotation();
  // Multiplying on the right applies the orbit in the vehicle's own frame, so the view also leans
  // with the body.
  if (useOrbitInHoodCameraMode) r = r * Quaternion::Euler(orbitY, orbitX, 0);
  transform().SetRotation(r);
}

void ZVK_Camera::FIXED() {
  ZVK_FixedCamera* fixed = ZVK_FixedCamera::Instance();
  if (!fixed) return;
  // Detached so that no parent's motion carries the roadside rig along.
  if (fixed->transform().parent()) fixed->transform().SetParent(nullptr);
  if (useOcclusion && occluded) {
    fixed->ChangePosition();
    // Cleared here because OccludedTest only ever sets it; left true, the rig would jump again on
    // every call.
    occluded = false;
  }
}

void ZVK_Camera::CINEMATIC() {
  ZVK_CinematicCamera* cinematic = ZVK_CinematicCamera::Instance();
  if (!cinematic) return;
  if (cinematic->transform().parent()) cinematic->transform().SetParent(nullptr);
  targetFieldOfView = cinematic->targetFOV;
  if (useOcclusion && occluded) ChangeCamera(CameraMode::TPS);
}

void ZVK_Camera::TOP() {
  ZVK_CarControllerV4* v = cameraTarget.playerVehicle.get();
  const Transform& vt = v->transform();
  const float t = Mathf::Min(std::fabs(cameraTarget.Speed()) / 100, 1.0f);
  topCameraDistanceOffset = maximumZDistanceOffset * t;
  // The same value serves as field of view and as orthographic size; at 50 km/h t is 0.5, halfway
  // between the two limits.
  targetFieldOfView = minimumOrtSize + (maximumOrtSize - minimumOrtSize) * t;
  if (Camera* cam = actualCamera.get()) {
    cam->orthographic = useOrthoForTopCamera;
    cam->orthographicSize = targetFieldOfView;
  }
  targetPosition = vt.position() + vt.forward() * topCameraDistanceOffset;
  transform().SetPosition(targetPosition);
  transform().SetRotation(Quaternion::Euler(topCameraAngle));
  if (SceneObject* p = pivot.get(); p && p != gameObject())
    p->transform().SetLocalPosition(Vector3(0, 0, -topCameraDistance));
}

bool ZVK_Camera::OcclusionHit(Vector3 from, Vector3 to, RaycastHit& hit) const {
  ZVK_CarControllerV4* v = cameraTarget.playerVehicle.get();
  const Transform* own = v ? &v->transform() : nullptr;
  // A coupled trailer is part of the rig the camera frames, not something in its way.
  Component* trailer = v ? v->attachedTrailer.get() : nullptr;
  const Transform* towed = trailer ? &trailer->transform() : nullptr;
  auto occludes = [own, towed](const RaycastHit& h) {
    Collider* c = h.collider.get();
    return c && !c->isTrigger && !(own && c->transform().IsChildOf(*own)) &&
           !(towed && c->transform().IsChildOf(*towed));
  };
  // The line usually starts inside or under the vehicle's own body: step past each of its
  // parts and test the rest of the line (no allocation, a few queries at most).
  const Vector3 along = (to - from).normalized();
  Vector3 start = from;
  // If all eight passes end on ignored parts, the line counts as clear.
  for (int i = 0; i < 8; ++i) {
    if (!Physics::Linecast(start, to, hit, occlusionLayerMask, QueryTriggerInteraction::Ignore)) return false;
    if (occludes(hit)) return true;
    start = hit.point + along * 0.01f;
    // A negative dot product means the 0.01 step went beyond the end point, and another query
    // would run backwards.
    if (Vector3::Dot(to - start, along) <= 0) return false;
  }
  return false;
}

void ZVK_Camera::OccludedTest() {
  ZVK_CarControllerV4* v = cameraTarget.playerVehicle.get();
  if (!v) return;
  RaycastHit hit;
  if (OcclusionHit(v->transform().position(), transform().position(), hit)) occluded = true;
}

}  // namespace dj
