// ZVK_WheelCollider: the vehicle package's wheel, on each wheel object next to the
// platform's WheelCollider. Adds motor torque with traction control and speed limits,
// brake torque with anti-lock, Ackermann steering with toe, surface-dependent and drift
// frictions, slip measurement, ESP braking, flat tyres, alignment of the visual model and
// the tyre sound, tyre particles and the skid-mark hook.
//
// Units: wheel speeds rev/min, wheelRPM2Speed km/h, angles degrees, torques N·m.
#pragma once

#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/math/Quaternion.h"
#include "platform/core/math/Vector.h"
#include "platform/physics/WheelFrictionCurve.h"
#include "platform/physics/WheelHit.h"
#include "vehicle/controller/ZVK_Core.h"

namespace dj {

class ParticleSystem;
class Rigidbody;
class Terrain;
class WheelCollider;

class ZVK_WheelCollider : public ZVK_Core {
  DJ_TYPE(ZVK_WheelCollider, ZVK_Core)
 public:
  /// Adds a skid-mark section (position, normal, intensity 0..1, width m, last index,
  /// ground index) and returns its index, -1 when none was added. Set by the skid-mark
  /// manager when it exists; while null no marks are drawn.
  using SkidMarkFn = int (*)(Vector3, Vector3, float, float, int, int);
  static inline SkidMarkFn AddSkidMarkHook = nullptr;

  ZVK_WheelCollider();
  ~ZVK_WheelCollider() override;

  Ref<SceneObject> wheelModel;  ///< visual wheel; replaced by its pivot at creation
  WheelHit wheelHit;            // state
  bool isGrounded = false;      // state
  int groundIndex = 0;          // state: entry of the ground table under the wheel
  bool alignWheel = true;
  bool drawSkid = true;
  Vector3 wheelPosition{};                             // state
  Quaternion wheelRotation = Quaternion::identity();   // state
  bool canPower = false;
  float powerMultiplier = 1;
  bool canSteer = false;
  float steeringMultiplier = 1;
  bool canBrake = false;
  float brakingMultiplier = 1;
  bool canHandbrake = false;
  float handbrakeMultiplier = 1;
  float wheelWidth = 0.3f;   // m, skid marks
  float wheelOffset = 0;     // m, lateral model offset (customiser)
  float wheelRPM2Speed = 0;  // state, km/h signed
  float camber = 0, caster = 0, toe = 0;  // degrees
  int lastSkidmark = -1;     // state
  float wheelSlipAmountForward = 0, wheelSlipAmountSideways = 0;  // state
  float totalSlip = 0;       // state
  WheelFrictionCurve forwardFrictionCurve, sidewaysFrictionCurve;          // state
  WheelFrictionCurve forwardFrictionCurve_Org, sidewaysFrictionCurve_Org;  // state
  Ref<AudioSource> audioSource;
  Ref<AudioClip> audioClip;
  float audioVolume = 1;
  /// One tyre-particle system per ground-table entry (null where the entry has none).
  std::vector<Ref<ParticleSystem>> allWheelParticles;
  Ref<ParticleSystem> emission;  ///< the last particle system created
  float tractionHelpedSidewaysStiffness = 1;
  float forwardGrip = 1, sidewaysGrip = 1;
  float bumpForce = 0, oldForce = 0;  // state, N
  float RotationValue = 0;            // state, degrees of model spin
  bool deflated = false;
  float deflateRadiusMultiplier = 0.8f;
  float deflatedStiffnessMultiplier = 0.5f;
  float defRadius = -1;  ///< m before deflation; -1 until recorded
  Ref<AudioSource> flatSource;
  Ref<ParticleSystem> _wheelDeflateParticles;
  float ackermanWheelBase = 2.55f;      // m
  float ackermanSteerReference = 6;     // m
  float ackermanTrackWidth = 1.5f;      // m

  /// The platform wheel collider on this object.
  WheelCollider* GetWheelCollider();
  /// The vehicle's rigid body (from the controller).
  Rigidbody* Rigid();
  /// The settings' flat-tyre particle template.
  SceneObject* WheelDeflateParticles() const;

  void ApplyMotorTorque(float torque);
  void ApplyBrakeTorque(float torque);
  /// steerInput -1..1, angle = the vehicle's current maximum steer angle in degrees.
  void ApplySteering(float steerInput, float angle);
  bool CheckOvertorque();
  /// True when any wheel of the vehicle slips beyond its surface's skid threshold.
  bool IsSkidding();
  void Deflate();
  void Inflate();
  void UpdateWheelFrictions();
  static WheelFrictionCurve SetFrictionCurves(WheelFrictionCurve curve, float extremumSlip, float extremumValue,
                                              float asymptoteSlip, float asymptoteValue);
  /// Terrain texture-map coordinates (x, 0, z) of a world position.
  static Vector3 ConvertToSplatMapCoordinate(Vector3 position, const Terrain& terrain, int alphamapWidth,
                                             int alphamapHeight);

  /// True for the front-left, front-right... corner wheel of the controller.
  bool IsFrontWheel();
  bool IsRearWheel();
  /// Left side by the wheel's local x position in the vehicle (x below 0).
  bool IsLeftWheel();

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void FixedUpdate() override;

  // Per-step stages, public for tests.
  void GroundMaterial();
  void Frictions();
  void TotalSlip();
  void SkidMarks();
  void Particles();
  void WheelAudio();
  void CheckDeflate();
  void ESPBraking();
  void WheelAlign();

 private:
  void Drift();
  void CreatePivot();
  void CreateAudioAndParticles();
  void ResetState(bool deactivateModel);
  bool Created() const { return created_; }

  Ref<WheelCollider> _wheelCollider;
  bool created_ = false;
  bool subscribed_ = false;
};

}  // namespace dj
