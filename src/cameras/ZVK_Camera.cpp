// ZVK_Camera: rig set-up, enable and disable, the per-frame and per-step updates, mode
// cycling and set-up, orbit input, impact kick and auto focus. The per-mode follows are
// in ZVK_CameraFollow.cpp.
#include "cameras/ZVK_Camera.h"

#include <cmath>

#include "cameras/ZVK_CinematicCamera.h"
#include "cameras/ZVK_FixedCamera.h"
#include "cameras/ZVK_GetBounds.h"
#include "cameras/ZVK_HoodCamera.h"
#include "cameras/ZVK_WheelCamera.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/math/Mathf.h"
#include "platform/data/ReflectLayerMask.h"
#include "platform/physics/Collision.h"
#include "platform/render/Camera.h"
#include "platform/ui/PointerEventData.h"
#include "vehicle/controller/ZVK_CarControllerV4.h"
#include "vehicle/controls/ZVK_InputManager.h"
#include "vehicle/scene/ZVK_SceneManager.h"

namespace dj {

// Works as a state machine over cameraMode: ChangeCamera only writes the mode, and LateUpdate runs
// that mode's follow and calls SetupForNewMode when the mode differs from lastCameraMode.
// FixedUpdate derives an acceleration from the target's velocity, and Update smooths it and eases
// the lens towards targetFieldOfView, which mode set-up and impacts write. Collisions and input
// arrive through static events that are hooked only between OnEnable and OnDisable. SetTarget ties
// these together by storing the vehicle, starting auto focus and setting up the current mode.
DJ_REGISTER(ZVK_Camera) {
  using C = ZVK_Camera;
  t.Field("cameraTarget", &C::cameraTarget);
  t.Field("isRendering", &C::isRendering);
  t.Field("actualCamera", &C::actualCamera);
  t.Field("pivot", &C::pivot);
  t.Field("cameraMode", &C::cameraMode);
  t.Field("TPSLockX", &C::TPSLockX);
  t.Field("TPSLockY", &C::TPSLockY);
  t.Field("TPSLockZ", &C::TPSLockZ);
  t.Field("TPSFreeFall", &C::TPSFreeFall);
  t.Field("TPSDynamic", &C::TPSDynamic);
  t.Field("useTopCameraMode", &C::useTopCameraMode);
  t.Field("useHoodCameraMode", &C::useHoodCameraMode);
  t.Field("useOrbitInTPSCameraMode", &C::useOrbitInTPSCameraMode);
  t.Field("useOrbitInHoodCameraMode", &C::useOrbitInHoodCameraMode);
  t.Field("useWheelCameraMode", &C::useWheelCameraMode);
  t.Field("useFixedCameraMode", &C::useFixedCameraMode);
  t.Field("useCinematicCameraMode", &C::useCinematicCameraMode);
  t.Field("useOrthoForTopCamera", &C::useOrthoForTopCamera);
  t.Field("useOcclusion", &C::useOcclusion);
  t.Field("occlusionLayerMask", &C::occlusionLayerMask);
  t.Field("useAutoChangeCamera", &C::useAutoChangeCamera);
  t.Field("topCameraAngle", &C::topCameraAngle);
  t.Field("topCameraDistance", &C::topCameraDistance);
  t.Field("maximumZDistanceOffset", &C::maximumZDistanceOffset);
  t.Field("TPSDistance", &C::TPSDistance);
  t.Field("TPSHeight", &C::TPSHeight);
  t.Field("TPSRotationDamping", &C::TPSRotationDamping);
  t.Field("TPSTiltMaximum", &C::TPSTiltMaximum);
  t.Field("TPSTiltMultiplier", &C::TPSTiltMultiplier);
  t.Field("TPSYaw", &C::TPSYaw);
  t.Field("TPSPitch", &C::TPSPitch);
  t.Field("TPSAutoFocus", &C::TPSAutoFocus);
  t.Field("TPSAutoReverse", &C::TPSAutoReverse);
  t.Field("TPSCollision", &C::TPSCollision);
  t.Field("TPSOffset", &C::TPSOffset);
  t.Field("TPSMinimumFOV", &C::TPSMinimumFOV);
  t.Field("TPSMaximumFOV", &C::TPSMaximumFOV);
  t.Field("hoodCameraFOV", &C::hoodCameraFOV);
  t.Field("wheelCameraFOV", &C::wheelCameraFOV);
  t.Field("minimumOrtSize", &C::minimumOrtSize);
  t.Field("maximumOrtSize", &C::maximumOrtSize);
  t.Field("minOrbitY", &C::minOrbitY);
  t.Field("maxOrbitY", &C::maxOrbitY);
  t.Field("orbitXSpeed", &C::orbitXSpeed);
  t.Field("orbitYSpeed", &C::orbitYSpeed);
  t.Field("orbitReset", &C::orbitReset);
  t.Field("lookBackNow", &C::lookBackNow);
  t.State("lastCameraMode", &C::lastCameraMode);
  t.State("occluded", &C::occluded);
  t.State("autoChangeCameraTimer", &C::autoChangeCameraTimer);
  t.State("topCameraDistanceOffset", &C::topCameraDistanceOffset);
  t.State("targetPosition", &C::targetPosition);
  t.State("direction", &C::direction);
  t.State("TPSLastRotation", &C::TPSLastRotation);
  t.State("TPSTiltAngle", &C::TPSTiltAngle);
  t.State("targetFieldOfView", &C::targetFieldOfView);
  t.State("cameraSwitchCount", &C::cameraSwitchCount);
  t.State("acceleration", &C::acceleration);
  t.State("acceleration_Smoothed", &C::acceleration_Smoothed);
  t.State("collisionDirection", &C::collisionDirection);
  t.State("collisionPos", &C::collisionPos);
  t.State("collisionRot", &C::collisionRot);
  t.State("orbitX", &C::orbitX);
  t.State("orbitY", &C::orbitY);
  t.State("orbitResetTimer", &C::orbitResetTimer);
  t.Method("SetTarget", &C::SetTarget);
  t.Method("RemoveTarget", &C::RemoveTarget);
  // The cast picks the overload without arguments; the other one takes a mode.
  t.Method("ChangeCamera", static_cast<void (C::*)()>(&C::ChangeCamera));
  t.Method("ToggleCamera", &C::ToggleCamera);
}

namespace {
/// Pitch or yaw read from Euler angles (0..360) as a signed angle in -180..180.
float Signed(float degrees) { return degrees > 180 ? degrees - 360 : degrees; }
}  // namespace

// ---- Creation, enable, disable ----

void ZVK_Camera::Awake() {
  if (!actualCamera) actualCamera = GetComponentInChildren<Camera>(true);
  Camera* cam = actualCamera.get();
  if (!pivot) {
    if (Transform* found = transform().Find("Pivot")) {
      pivot = found->gameObject();
    } else {
      SceneObject* made = scene()->CreateObject("Pivot", &transform());
      made->transform().SetLocalPosition(Vector3::zero());
      made->transform().SetLocalRotation(Quaternion::identity());
      // Moves the camera below the new pivot so that pivot offsets carry it. A camera on the rig's
      // own object stays put, since the rig cannot become a child of its own child.
      if (cam && cam->gameObject() != gameObject()) cam->transform().SetParent(&made->transform());
      pivot = made;
    }
  }
  if (!cam) Log::Warning("ZVK", "Chase camera '" + gameObject()->name() + "' has no camera below it");

  // The editor's slider ranges.
  TPSDistance = Mathf::Clamp(TPSDistance, 0.0f, 20.0f);
  // These limits are applied at creation; auto focus later writes distance and height without
  // them, so a size of 8 gives a distance of 21.6.
  TPSHeight = Mathf::Clamp(TPSHeight, 0.0f, 10.0f);
  TPSRotationDamping = Mathf::Clamp01(TPSRotationDamping);
  TPSTiltMaximum = Mathf::Clamp(TPSTiltMaximum, 0.0f, 25.0f);
  TPSTiltMultiplier = Mathf::Clamp(TPSTiltMultiplier, 0.0f, 10.0f);
  TPSYaw = Mathf::Clamp(TPSYaw, -45.0f, 45.0f);
  TPSPitch = Mathf::Clamp(TPSPitch, -45.0f, 45.0f);
  TPSMinimumFOV = Mathf::Clamp(TPSMinimumFOV, 10.0f, 90.0f);
  TPSMaximumFOV = Mathf::Clamp(TPSMaximumFOV, 10.0f, 160.0f);
  hoodCameraFOV = Mathf::Clamp(hoodCameraFOV, 10.0f, 160.0f);
  wheelCameraFOV = Mathf::Clamp(wheelCameraFOV, 10.0f, 160.0f);
}

// State is reset before OnCameraSpawned is raised, so listeners receive a rig that is already
// cleared. Each handler is added with this as its owner, the key by which OnDisable removes it.
void ZVK_Camera::OnEnable() {
  ResetCameraVariables();
  OnCameraSpawned.Raise(gameObject());
  ZVK_CarControllerV4::OnZVKPlayerCollision.Add(
      [this](ZVK_CarControllerV4*, const ::dj::Collision& collision) { Collision(collision); }, this);
  ZVK_InputManager::OnChangeCamera.Add([this] { ChangeCamera(); }, this);
  ZVK_InputManager::OnLookBack.Add([this](bool state) { lookBackNow = state; }, this);
}

// Must mirror the Add calls in OnEnable: a handler left behind would still call into a disabled or
// destroyed rig, and enabling again would add a second one.
void ZVK_Camera::OnDisable() {
  ZVK_CarControllerV4::OnZVKPlayerCollision.RemoveAll(this);
  ZVK_InputManager::OnChangeCamera.RemoveAll(this);
  ZVK_InputManager::OnLookBack.RemoveAll(this);
}

// Runs on enable and at each mode set-up, so tilt, kick, orbit and timers do not leak from one
// mode into the next. The smoothed acceleration, TPSLastRotation and the field of view are kept.
void ZVK_Camera::ResetCameraVariables() {
  TPSTiltAngle = 0;
  collisionPos = Vector3::zero();
  collisionRot = Quaternion::identity();
  collisionDirection = Vector3::zero();
  Camera* cam = actualCamera.get();
  // A camera on the rig's own object is skipped, because zeroing its local pose would move the
  // whole rig; the pivot below is treated the same way.
  if (cam && cam->gameObject() != gameObject()) {
    cam->transform().SetLocalPosition(Vector3::zero());
    cam->transform().SetLocalRotation(Quaternion::identity());
  }
  SceneObject* p = pivot.get();
  if (p && p != gameObject()) {
    p->transform().SetLocalPosition(collisionPos);
    p->transform().SetLocalRotation(collisionRot);
  }
  orbitX = orbitY = 0;
  if (cam) cam->orthographic = false;
  occluded = false;
  orbitResetTimer = 0;
  lookBackNow = false;
  direction = 1;
  autoChangeCameraTimer = 0;
  // With lastVelocity at zero, the next physics step measures its change from standstill; the
  // clamp in FixedUpdate bounds that jump.
  acceleration = lastVelocity = targetPosition = Vector3::zero();
}

// ---- Target ----

void ZVK_Camera::SetTarget(ZVK_CarControllerV4* vehicle) {
  if (!vehicle) {
    RemoveTarget();
    return;
  }
  // Replacing the whole struct leaves nothing from the previous vehicle behind. It has to come
  // before auto focus and mode set-up, which measure the new vehicle and look up its mount points.
  cameraTarget = CameraTarget{};
  cameraTarget.playerVehicle = vehicle;
  if (TPSAutoFocus) StartAutoFocus();
  SetupForNewMode();
  TPSLastRotation = vehicle->transform().rotation();
}

void ZVK_Camera::RemoveTarget() {
  StopSequence(autoFocus_);
  autoFocus_ = {};
  // In hood and wheel mode the rig hangs below a mount point of the vehicle; left there, it would
  // share that vehicle's fate.
  transform().SetParent(nullptr);
  cameraTarget.playerVehicle = nullptr;
}

// Gives null both for no vehicle and for one that is inactive in the hierarchy, so the step and
// late updates need a single check.
ZVK_CarControllerV4* ZVK_Camera::ActiveVehicle() const {
  ZVK_CarControllerV4* v = cameraTarget.playerVehicle.get();
  return v && v->gameObject()->activeInHierarchy() ? v : nullptr;
}

ZVK_Camera* ZVK_Camera::PlayerCamera() {
  ZVK_SceneManager* manager = ZVK_SceneManager::Existing();
  Component* c = manager ? manager->activePlayerCamera.get() : nullptr;
  // The manager stores a plain Component, so the type is checked before the cast; another kind of
  // camera gives null.
  return c && c->GetType().IsA(StaticType()) ? static_cast<ZVK_Camera*>(c) : nullptr;
}

// ---- Frame, step and late update ----

void ZVK_Camera::Update() {
  const float dt = Time::deltaTime();
  // Done before the early returns below, so smoothing goes on even while rendering is off or no
  // camera exists.
  acceleration_Smoothed =
      Vector3::SmoothDamp(acceleration_Smoothed, acceleration, accelerationVelocity, 0.3f, Mathf::Infinity, dt);

  Camera* cam = actualCamera.get();
  if (!cam) return;
  SceneObject* camObject = cam->gameObject();
  // A camera on the rig's own object is switched by its enabled flag instead.
  const bool ownObject = camObject == gameObject();
  if (!isRendering) {
    if (ownObject) {
      if (cam->enabled()) cam->SetEnabled(false);
    } else if (camObject->activeSelf()) {
      camObject->SetActive(false);
    }
    return;
  }
  if (ownObject) {
    if (!cam->enabled()) cam->SetEnabled(true);
  } else if (!camObject->activeSelf()) {
    camObject->SetActive(true);
  }
  // The share is capped at 1 so that a long frame lands on the goal instead of passing it. From 40
  // towards 60 with a 0.02 s frame the share is 0.1, giving 42.
  if (cameraTarget.playerVehicle)
    cam->fieldOfView += (targetFieldOfView - cam->fieldOfView) * Mathf::Min(5 * dt, 1.0f);
}

void ZVK_Camera::FixedUpdate() {
  if (!ActiveVehicle()) return;
  const Vector3 v = cameraTarget.Velocity();
  const float step = Time::fixedDeltaTime();
  // A zero step would divide by zero, so it counts as no acceleration.
  acceleration = step > 0 ? (v - lastVelocity) / step : Vector3::zero();
  lastVelocity = v;
  acceleration.x = 0;
  acceleration.y = 0;
  // Only the z part survives, within 10 either way: a z change of 0.5 in a 0.02 s step gives 25,
  // which becomes 10.
  acceleration.z = Mathf::Clamp(acceleration.z, -10.0f, 10.0f);
}

void ZVK_Camera::LateUpdate() {
  // While paused or without an active vehicle the rig stays where it is, and a requested mode
  // change waits until updates resume.
  if (!ActiveVehicle() || Time::timeScale() <= 0) return;
  switch (cameraMode) {
    case CameraMode::TPS:
      // Runs before the follow so that an orbit ended here already counts in this frame.
      if (useOrbitInTPSCameraMode) OrbitBookkeeping();
      TPS();
      break;
    case CameraMode::FPS:
      if (useOrbitInHoodCameraMode) OrbitBookkeeping();
      FPS();
      break;
    case CameraMode::WHEEL:
      // The wheel mode needs no follow, as the rig is parented to its mount. The flag is read
      // before this frame's OccludedTest call.
      if (useOcclusion && occluded) ChangeCamera(CameraMode::TPS);
      break;
    case CameraMode::FIXED: FIXED(); break;
    case CameraMode::CINEMATIC: CINEMATIC(); break;
    case CameraMode::TOP: TOP(); break;
  }
  // Compared after the switch, so a change made inside it, such as WHEEL giving way to TPS, is set
  // up in the same frame.
  if (cameraMode != lastCameraMode) SetupForNewMode();
  // Stored after set-up because FallBackToTPS may have changed the mode; storing it earlier would
  // make the fallback look like another change next frame.
  lastCameraMode = cameraMode;
  if (useAutoChangeCamera) {
    // SetupForNewMode also clears this timer, so a manual mode change restarts the ten seconds.
    // The automatic change below is set up in the next late update.
    autoChangeCameraTimer += Time::deltaTime();
    if (autoChangeCameraTimer >= 10) {
      autoChangeCameraTimer = 0;
      ChangeCamera();
    }
  }
  OccludedTest();
}

// ---- Modes ----

void ZVK_Camera::ChangeCamera() {
  // TPS (count 0) is always available, so the loop ends within six turns.
  for (;;) {
    // Wraps after the last slot: from 5 the count becomes 6 and then 0, which is TPS.
    if (++cameraSwitchCount >= 6) cameraSwitchCount = 0;
    switch (cameraSwitchCount) {
      case 0: cameraMode = CameraMode::TPS; return;
      case 1:
        // A mode needs both its switch and its mount; if either is missing, the loop moves on to
        // the next slot.
        if (useHoodCameraMode && cameraTarget.HoodCamera()) { cameraMode = CameraMode::FPS; return; }
        break;
      case 2:
        if (useWheelCameraMode && cameraTarget.WheelCamera()) { cameraMode = CameraMode::WHEEL; return; }
        break;
      case 3:
        if (useFixedCameraMode && ZVK_FixedCamera::Instance()) { cameraMode = CameraMode::FIXED; return; }
        break;
      case 4:
        if (useCinematicCameraMode && ZVK_CinematicCamera::Instance()) { cameraMode = CameraMode::CINEMATIC; return; }
        break;
      case 5:
        // The top view is not mounted on anything, so its switch alone decides.
        if (useTopCameraMode) { cameraMode = CameraMode::TOP; return; }
        break;
    }
  }
}

// Leaves cameraSwitchCount alone, so cycling resumes from the last cycled slot: after WHEEL (2)
// and a direct switch to TPS, the next cycle tries FIXED (3).
void ZVK_Camera::ChangeCamera(CameraMode mode) { cameraMode = mode; }

void ZVK_Camera::ToggleCamera(bool state) { isRendering = state; }

// Called from SetupForNewMode after its reset, so only the mode, parent and field of view remain
// to be set.
void ZVK_Camera::FallBackToTPS() {
  cameraMode = CameraMode::TPS;
  transform().SetParent(nullptr);
  targetFieldOfView = TPSMinimumFOV;
}

void ZVK_Camera::SetupForNewMode() {
  ResetCameraVariables();
  ZVK_FixedCamera* fixed = ZVK_FixedCamera::Instance();
  // Cleared for every mode and set again only in the FIXED case, so leaving that mode stops the
  // fixed rig's tracking.
  if (fixed) fixed->canTrackNow = false;
  Transform& rig = transform();
  auto mountOn = [&rig](Transform& mount) {
    // Zeroing the local pose after parenting puts the rig exactly on the mount, which then carries
    // it.
    rig.SetParent(&mount, false);
    rig.SetLocalPosition(Vector3::zero());
    rig.SetLocalRotation(Quaternion::identity());
  };
  switch (cameraMode) {
    case CameraMode::TPS:
      rig.SetParent(nullptr);
      targetFieldOfView = TPSMinimumFOV;
      break;
    case CameraMode::FPS: {
      ZVK_HoodCamera* hood = cameraTarget.HoodCamera();
      if (!hood) return FallBackToTPS();
      mountOn(hood->transform());
      targetFieldOfView = hoodCameraFOV;
      hood->FixShake();
      break;
    }
    case CameraMode::WHEEL: {
      ZVK_WheelCamera* wheel = cameraTarget.WheelCamera();
      if (!wheel) return FallBackToTPS();
      mountOn(wheel->transform());
      targetFieldOfView = wheelCameraFOV;
      break;
    }
    case CameraMode::FIXED:
      if (!fixed) return FallBackToTPS();
      mountOn(fixed->transform());
      targetFieldOfView = 60;
      fixed->canTrackNow = true;
      break;
    case CameraMode::CINEMATIC: {
      ZVK_CinematicCamera* cinematic = ZVK_CinematicCamera::Instance();
      SceneObject* mount = cinematic ? cinematic->pivot.get() : nullptr;
      if (!cinematic) return FallBackToTPS();
      // Prefers the cinematic rig's own pivot and uses its root when no pivot is set.
      mountOn(mount ? mount->transform() : cinematic->transform());
      targetFieldOfView = 30;
      break;
    }
    case CameraMode::TOP: {
      rig.SetParent(nullptr);
      targetFieldOfView = minimumOrtSize;
      if (SceneObject* p = pivot.get(); p && p != gameObject()) {
        p->transform().SetLocalPosition(Vector3::zero());
        p->transform().SetLocalRotation(Quaternion::identity());
      }
      if (ZVK_CarControllerV4* v = cameraTarget.playerVehicle.get()) {
        const Transform& vt = v->transform();
        // The goal lies ahead of the vehicle by the current offset, while the rig itself is placed
        // right on the vehicle, so it does not start from the previous mode's position.
        targetPosition = vt.position() + vt.forward() * topCameraDistanceOffset;
        rig.SetPosition(vt.position());
      }
      break;
    }
  }
}

// ---- Orbit ----

void ZVK_Camera::OrbitBookkeeping() {
  // Any difference counts as orbit input, including the return to zero below or in a reset, so the
  // two-second wait then starts once more.
  if (orbitX != oldOrbitX || orbitY != oldOrbitY) {
    oldOrbitX = orbitX;
    oldOrbitY = orbitY;
    orbitResetTimer = 2;
  }
  if (orbitResetTimer > 0) orbitResetTimer -= Time::deltaTime();
  // All three conditions must hold, so at low speed the chosen view stays however long ago the
  // last drag was.
  if (orbitReset && cameraTarget.Speed() >= 25 && orbitResetTimer <= 0) {
    orbitX = 0;
    orbitY = 0;
  }
}

void ZVK_Camera::Orbit(float x, float y, float divisor) {
  if (cameraMode == CameraMode::TPS) {
    // Start from the rig's current angles; the pitch is read signed so that a camera
    // looking slightly up does not jump to the upper limit.
    const Vector3 e = transform().eulerAngles();
    // Zero marks "not orbiting", so the first drag takes over the rig's present angle and the view
    // does not jump. Outside TPS the angles simply build up from zero.
    if (orbitX == 0) orbitX = e.y;
    // A pitch of 350 is read as -10, within the default limits; unsigned, the clamp below would
    // turn it into 70.
    if (orbitY == 0) orbitY = Signed(e.x);
  }
  // With speed 100 and divisor 1000, a 20 pixel drag adds 2 degrees. Yaw is left unlimited; only
  // pitch is clamped.
  orbitX += x * orbitXSpeed / divisor;
  orbitY -= y * orbitYSpeed / divisor;
  orbitY = Mathf::Clamp(orbitY, minOrbitY, maxOrbitY);
  // Set here as well because a drag against the pitch limit may leave both angles unchanged, which
  // OrbitBookkeeping would not notice.
  orbitResetTimer = 2;
}

void ZVK_Camera::OnDrag(const PointerEventData& pointerData) { Orbit(pointerData.delta.x, pointerData.delta.y, 1000); }

void ZVK_Camera::OnDrag(float x, float y) { Orbit(x, y, 10); }

// ---- Impact kick ----

void ZVK_Camera::Collision(const ::dj::Collision& collision) {
  if (!TPSCollision || !enabled() || !isRendering || cameraMode != CameraMode::TPS) return;
  if (collision.contactCount < 1) return;
  const Transform& rig = transform();
  const Vector3 normal = collision.GetContact(0).normal;
  // Fades out contacts along the rig's up axis: a landing on flat ground gives about 0, a hit on
  // an upright wall about 1.
  const float f = 1 - std::fabs(Vector3::Dot(rig.up(), normal));
  const Vector3 d = collision.relativeVelocity * f;
  // Only the part along the contact normal counts, so scrapes are weak: speed 12 at 60 degrees to
  // the normal gives 6 and passes, while speed 8 gives 4 and is ignored.
  const float strength = d.magnitude() * std::fabs(Vector3::Dot(normal, d.normalized()));
  if (strength < 5) return;
  collisionDirection = rig.InverseTransformDirection(d) / 30;
  // Offsets from repeated hits add up, while the rotation below is replaced by the latest. A
  // rig-space impact of 15 along z becomes 0.5, so the offset gains -2.5 and the pitch is -5
  // degrees.
  collisionPos += collisionDirection * -5;
  collisionRot = Quaternion::Euler(-10 * collisionDirection.z, -10 * collisionDirection.y, -10 * collisionDirection.x);
  const float current = actualCamera ? actualCamera->fieldOfView : targetFieldOfView;
  // Subtracts from the angle now shown rather than from the target, with the drop capped at 15: at
  // 60, an impact of 30 gives 45.
  targetFieldOfView = current - Mathf::Min(collision.relativeVelocity.magnitude(), 15.0f);
}

// ---- Auto focus ----

float ZVK_Camera::SizeOf(SceneObject* a, SceneObject* b, SceneObject* c) {
  return ZVK_GetBounds::MaxBoundsExtent(a) + ZVK_GetBounds::MaxBoundsExtent(b) + ZVK_GetBounds::MaxBoundsExtent(c);
}

// Not a coroutine itself, so the vehicle is measured at the call and not when the returned
// sequence first runs. The overloads below work the same way.
Sequence ZVK_Camera::AutoFocus() {
  ZVK_CarControllerV4* v = cameraTarget.playerVehicle.get();
  return AutoFocusTo(v ? ZVK_GetBounds::MaxBoundsExtent(v->gameObject()) : 0.0f);
}
Sequence ZVK_Camera::AutoFocus(SceneObject* bounds1) { return AutoFocusTo(SizeOf(bounds1, nullptr, nullptr)); }
Sequence ZVK_Camera::AutoFocus(SceneObject* bounds1, SceneObject* bounds2) {
  return AutoFocusTo(SizeOf(bounds1, bounds2, nullptr));
}
Sequence ZVK_Camera::AutoFocus(SceneObject* bounds1, SceneObject* bounds2, SceneObject* bounds3) {
  return AutoFocusTo(SizeOf(bounds1, bounds2, bounds3));
}

void ZVK_Camera::StartAutoFocus(SceneObject* bounds1, SceneObject* bounds2, SceneObject* bounds3) {
  float size;
  if (bounds1 || bounds2 || bounds3) {
    size = SizeOf(bounds1, bounds2, bounds3);
  } else {
    ZVK_CarControllerV4* v = cameraTarget.playerVehicle.get();
    size = v ? ZVK_GetBounds::MaxBoundsExtent(v->gameObject()) : 0.0f;
  }
  // Stopped before the size check, so an earlier focus ends even when there is nothing to fit; two
  // sequences at once would pull the same fields apart.
  StopSequence(autoFocus_);
  autoFocus_ = {};
  if (size <= 0) return;
  if (!isActiveAndEnabled()) {
    // The factors must match those in AutoFocusTo, or the result would depend on whether the
    // camera was active. A size of 2 gives 5.4 and 1.3.
    TPSDistance = size * 2.7f;
    TPSHeight = size * 0.65f;
    return;
  }
  autoFocus_ = StartSequence(AutoFocusTo(size));
}

Sequence ZVK_Camera::AutoFocusTo(float size) {
  // Without renderers there is nothing to fit: keep the configured distance and height.
  if (size <= 0) co_return;
  // The sequence may be owned by another component (the trailer): stop when we go.
  Ref<ZVK_Camera> self(this);
  const float distance = size * 2.7f, height = size * 0.65f;
  float elapsed = 0;
  while (elapsed < 3) {
    const float dt = Time::deltaTime();
    // Closes this share of the remaining gap per frame, 4% at 0.02 s, and the cap prevents
    // overshoot.
    const float t = Mathf::Min(2 * dt, 1.0f);
    TPSDistance = Mathf::Lerp(TPSDistance, distance, t);
    TPSHeight = Mathf::Lerp(TPSHeight, height, t);
    elapsed += dt;
    co_await NextFrame{};
    // Has to be the first thing after resuming, since the loop condition is followed by member
    // access and the camera may have been destroyed meanwhile.
    if (!self) co_return;
  }
  // Easing only approaches the goal, so the exact values are set at the end.
  TPSDistance = distance;
  TPSHeight = height;
}

}  // namespace dj
