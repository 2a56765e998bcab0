// ZVK_Camera: the chase camera rig that follows the player's vehicle. Six modes: third
// person (behind and above, damped turn, sideways tilt, pull-back on acceleration, field
// of view by speed, impact kick, occlusion push, drag orbit), hood, wheel, a fixed
// roadside rig, a cinematic rig and a top-down view. Rig: root (this) / "Pivot" / camera.
#pragma once

#include "cameras/ZVK_CameraTarget.h"
#include "platform/core/EnumNames.h"
#include "platform/core/Event.h"
#include "platform/core/Layers.h"
#include "platform/core/math/Quaternion.h"
#include "vehicle/controller/ZVK_Core.h"

namespace dj {

class Camera;
class PointerEventData;
struct RaycastHit;
struct Collision;

class ZVK_Camera : public ZVK_Core {
  DJ_TYPE(ZVK_Camera, ZVK_Core)
 public:
  enum class CameraMode { TPS, FPS, WHEEL, FIXED, CINEMATIC, TOP };
  using CameraTarget = ZVK_CameraTarget;

  // ---- Settings (editor ranges in brackets are enforced at creation) ----
  CameraTarget cameraTarget;            ///< the followed vehicle
  bool isRendering = true;              ///< false deactivates the camera's object
  Ref<Camera> actualCamera;             ///< found below the rig at creation when empty
  Ref<SceneObject> pivot;               ///< the "Pivot" child (made at creation when missing)
  CameraMode cameraMode = CameraMode::TPS;

  bool TPSLockX = true, TPSLockY = true, TPSLockZ = true;  ///< axes that follow the vehicle
  bool TPSFreeFall = true;              ///< stop turning while airborne
  bool TPSDynamic = false;              ///< pull back with forward acceleration
  bool useTopCameraMode = false;
  bool useHoodCameraMode = true;
  bool useOrbitInTPSCameraMode = true;
  bool useOrbitInHoodCameraMode = true;
  bool useWheelCameraMode = true;
  bool useFixedCameraMode = true;
  bool useCinematicCameraMode = true;
  bool useOrthoForTopCamera = false;
  bool useOcclusion = true;
  LayerMask occlusionLayerMask = LayerMask::All();
  bool useAutoChangeCamera = false;     ///< cycle modes every 10 s

  Vector3 topCameraAngle{45, 45, 0};    ///< degrees
  float topCameraDistance = 100;        ///< m behind the pivot
  float maximumZDistanceOffset = 10;    ///< m look-ahead at full speed

  float TPSDistance = 6;                ///< m behind [0, 20]
  float TPSHeight = 2;                  ///< m above [0, 10]
  float TPSRotationDamping = 0.7f;      ///< [0, 1]
  float TPSTiltMaximum = 15;            ///< [0, 25]
  float TPSTiltMultiplier = 1.5f;       ///< [0, 10]
  float TPSYaw = 0;                     ///< degrees [-45, 45], added to the final roll
  float TPSPitch = 10;                  ///< degrees [-45, 45]
  bool TPSAutoFocus = true;             ///< fit distance and height to the vehicle's size
  bool TPSAutoReverse = true;           ///< look backwards while reversing
  bool TPSCollision = true;             ///< impact kick
  Vector3 TPSOffset{0, 0, 0.2f};        ///< m, follow point in the vehicle's frame
  float TPSMinimumFOV = 40;             ///< degrees at standstill [10, 90]
  float TPSMaximumFOV = 60;             ///< degrees at 150 km/h and above [10, 160]
  float hoodCameraFOV = 60;             ///< [10, 160]
  float wheelCameraFOV = 60;            ///< [10, 160]
  float minimumOrtSize = 10, maximumOrtSize = 20;
  float minOrbitY = -15, maxOrbitY = 70;  ///< degrees
  float orbitXSpeed = 100, orbitYSpeed = 100;
  bool orbitReset = false;              ///< orbiting ends 2 s after the last drag at 25 km/h+
  bool lookBackNow = false;

  // ---- Run-time state ----
  CameraMode lastCameraMode = CameraMode::TPS;
  bool occluded = false;
  float autoChangeCameraTimer = 0;
  float topCameraDistanceOffset = 0;
  Vector3 targetPosition;
  int direction = 1;
  Quaternion TPSLastRotation;           ///< rig rotation at the end of the last TPS frame
  float TPSTiltAngle = 0;
  float targetFieldOfView = 60;         ///< degrees; the orthographic size in TOP
  int cameraSwitchCount = 0;
  Vector3 accelerationVelocity, acceleration, lastVelocity, acceleration_Smoothed;
  Vector3 collisionDirection, collisionPos;
  Quaternion collisionRot;
  float orbitX = 0, orbitY = 0;         ///< degrees, 0 = not orbiting
  float orbitResetTimer = 0, oldOrbitX = 0, oldOrbitY = 0;

  /// Raised with the rig's object each time a rig is enabled (the scene manager takes it
  /// as its active player camera).
  static inline StaticEvent<SceneObject*> OnCameraSpawned;

  // ---- Operations ----
  /// Follows `vehicle` (null acts as RemoveTarget): auto focus when TPSAutoFocus, mode
  /// set-up, and the TPS rotation starts at the vehicle's rotation.
  void SetTarget(ZVK_CarControllerV4* vehicle);
  /// Detaches the rig from any parent and forgets the vehicle.
  void RemoveTarget();
  /// Cycles to the next available mode (TPS is always available).
  void ChangeCamera();
  /// Sets the mode; the switch takes effect in the next late update. A mode whose mount
  /// point or rig is missing falls back to TPS there.
  void ChangeCamera(CameraMode mode);
  void ToggleCamera(bool state);
  /// Orbit by a pointer drag (its frame delta in pixels).
  void OnDrag(const PointerEventData& pointerData);
  /// Orbit by code: like the pointer drag with the divisor 10 instead of 1000.
  void OnDrag(float x, float y);
  /// Impact kick from a collision of the followed vehicle (TPS only).
  void Collision(const ::dj::Collision& collision);

  /// Timed sequences fitting TPSDistance and TPSHeight to the size of the vehicle, or to
  /// the summed sizes of the given objects, over 3 s. Start them on this camera
  /// (StartAutoFocus does); they end early when the camera goes.
  Sequence AutoFocus();
  Sequence AutoFocus(SceneObject* bounds1);
  Sequence AutoFocus(SceneObject* bounds1, SceneObject* bounds2);
  Sequence AutoFocus(SceneObject* bounds1, SceneObject* bounds2, SceneObject* bounds3);
  /// Runs an auto-focus sequence on this camera, replacing one already running. While
  /// the camera is inactive the end values are applied at once.
  void StartAutoFocus(SceneObject* bounds1 = nullptr, SceneObject* bounds2 = nullptr, SceneObject* bounds3 = nullptr);

  /// Puts the rig into the current mode's place (reset, parenting, field of view).
  void SetupForNewMode();
  void ResetCameraVariables();

  /// The scene manager's active player camera, when it is a chase camera.
  static ZVK_Camera* PlayerCamera();

  // Lifecycle.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void FixedUpdate() override;
  void LateUpdate() override;

 private:
  ZVK_CarControllerV4* ActiveVehicle() const;
  /// Switches to TPS in place (a mode whose mount point is missing).
  void FallBackToTPS();
  void Orbit(float x, float y, float divisor);
  void OrbitBookkeeping();
  void TPS();
  void FPS();
  void FIXED();
  void CINEMATIC();
  void TOP();
  /// The nearest non-trigger collider outside the vehicle on the line vehicle → rig.
  bool OcclusionHit(Vector3 from, Vector3 to, RaycastHit& hit) const;
  void OccludedTest();
  Sequence AutoFocusTo(float size);
  static float SizeOf(SceneObject* a, SceneObject* b, SceneObject* c);

  SequenceHandle autoFocus_;
};

DJ_ENUM(ZVK_Camera::CameraMode, "TPS", "FPS", "WHEEL", "FIXED", "CINEMATIC", "TOP");

}  // namespace dj
