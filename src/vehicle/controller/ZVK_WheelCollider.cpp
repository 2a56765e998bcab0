// ZVK_WheelCollider: creation (pivot, frictions, roles, tyre sound and particles),
// enable/disable, the per-step surface, friction, slip, effects, deflation and ESP work,
// the torque/brake/steer entry points the controller calls, and model alignment.
#include "vehicle/controller/ZVK_WheelCollider.h"

#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/math/Mathf.h"
#include "platform/core/math/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/Terrain.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RendererBounds.h"
#include "vehicle/controller/ZVK_CarControllerV4.h"
#include "vehicle/controller/ZVK_GroundMaterials.h"
#include "vehicle/scene/ZVK_SceneManager.h"
#include "vehicle/controller/ZVK_Settings.h"

namespace dj {

// Drives one wheel of a vehicle by feeding a physics WheelCollider and moving the visible model
// after it. Start prepares the wheel and sets created_; the physics and frame steps do nothing
// until then. A physics step first stores the contact in wheelHit, isGrounded and groundIndex, and
// the friction, slip, marks, particles, sound and puncture work that follows reads those members.
// Friction curves are edited as members and then copied to the collider. The torque, brake and
// steer entry points write straight to the collider, judging by the slip and wheel speed the
// latest physics step left behind.
DJ_REGISTER(ZVK_WheelCollider) {
  using W = ZVK_WheelCollider;
  t.Field("wheelModel", &W::wheelModel);
  t.State("wheelHit", &W::wheelHit);
  t.State("isGrounded", &W::isGrounded);
  t.State("groundIndex", &W::groundIndex);
  t.Field("alignWheel", &W::alignWheel);
  t.Field("drawSkid", &W::drawSkid);
  t.State("wheelPosition", &W::wheelPosition);
  t.State("wheelRotation", &W::wheelRotation);
  t.Field("canPower", &W::canPower);
  t.Field("powerMultiplier", &W::powerMultiplier);
  t.Field("canSteer", &W::canSteer);
  t.Field("steeringMultiplier", &W::steeringMultiplier);
  t.Field("canBrake", &W::canBrake);
  t.Field("brakingMultiplier", &W::brakingMultiplier);
  t.Field("canHandbrake", &W::canHandbrake);
  t.Field("handbrakeMultiplier", &W::handbrakeMultiplier);
  t.Field("wheelWidth", &W::wheelWidth);
  t.Field("wheelOffset", &W::wheelOffset);
  t.State("wheelRPM2Speed", &W::wheelRPM2Speed);
  t.Field("camber", &W::camber);
  t.Field("caster", &W::caster);
  t.Field("toe", &W::toe);
  t.State("lastSkidmark", &W::lastSkidmark);
  t.State("wheelSlipAmountForward", &W::wheelSlipAmountForward);
  t.State("wheelSlipAmountSideways", &W::wheelSlipAmountSideways);
  t.State("totalSlip", &W::totalSlip);
  t.State("forwardFrictionCurve", &W::forwardFrictionCurve);
  t.State("sidewaysFrictionCurve", &W::sidewaysFrictionCurve);
  t.State("forwardFrictionCurve_Org", &W::forwardFrictionCurve_Org);
  t.State("sidewaysFrictionCurve_Org", &W::sidewaysFrictionCurve_Org);
  t.State("audioVolume", &W::audioVolume);
  t.State("tractionHelpedSidewaysStiffness", &W::tractionHelpedSidewaysStiffness);
  t.Field("forwardGrip", &W::forwardGrip);
  t.Field("sidewaysGrip", &W::sidewaysGrip);
  t.State("bumpForce", &W::bumpForce);
  t.State("oldForce", &W::oldForce);
  t.State("RotationValue", &W::RotationValue);
  t.Field("deflated", &W::deflated);
  t.Field("deflateRadiusMultiplier", &W::deflateRadiusMultiplier);
  t.Field("deflatedStiffnessMultiplier", &W::deflatedStiffnessMultiplier);
  t.State("defRadius", &W::defRadius);
  t.Field("ackermanWheelBase", &W::ackermanWheelBase);
  t.Field("ackermanSteerReference", &W::ackermanSteerReference);
  t.Field("ackermanTrackWidth", &W::ackermanTrackWidth);
  t.Method("Deflate", &W::Deflate);
  t.Method("Inflate", &W::Inflate);
  t.Method("UpdateWheelFrictions", &W::UpdateWheelFrictions);
}

namespace {
constexpr float kTwoPi = 6.28318530717958647692f;
// Contact points and normals that are practically zero are treated as "no contact data" throughout
// the step, so a hit at the exact world origin is ignored too.
bool IsZero(Vector3 v) { return v.sqrMagnitude() < kZeroSqrEpsilon; }
void SetEmission(ParticleSystem* p, bool on) {
  if (p) p->emission.enabled = on;
}
/// A copy of a particle template placed on the wheel, and its particle system (null when
/// the template has none).
ParticleSystem* PlaceParticles(SceneObject& prefab, Transform& wheel, Vector3 localPosition) {
  // The copy is created at the wheel's world pose, then parented and given an explicit local
  // position and identity rotation, so its final pose depends on the wheel and localPosition and
  // not on the template's own placement.
  SceneObject* copy = Engine::Get().Instantiate(prefab, wheel.position(), wheel.rotation());
  if (!copy) return nullptr;
  copy->transform().SetParent(&wheel, false);
  copy->transform().SetLocalPosition(localPosition);
  copy->transform().SetLocalRotation(Quaternion::identity());
  return copy->GetComponentInChildren<ParticleSystem>(true);
}
}  // namespace

ZVK_WheelCollider::ZVK_WheelCollider() = default;
ZVK_WheelCollider::~ZVK_WheelCollider() = default;

// Looks the component up again whenever the cached reference is empty, so callers may use it
// before Awake. The result can still be null when the object has no WheelCollider.
WheelCollider* ZVK_WheelCollider::GetWheelCollider() {
  if (WheelCollider* wc = _wheelCollider.get()) return wc;
  _wheelCollider = GetComponent<WheelCollider>();
  return _wheelCollider.get();
}

Rigidbody* ZVK_WheelCollider::Rigid() {
  ZVK_CarControllerV4* c = CarController();
  return c ? c->Rigid() : nullptr;
}

SceneObject* ZVK_WheelCollider::WheelDeflateParticles() const { return Settings()->wheelDeflateParticles.get(); }

// Axle membership is decided by the controller's four named slots, not by position. A wheel in
// none of them is neither front nor rear, so it gets no automatic steering or brake role.
bool ZVK_WheelCollider::IsFrontWheel() {
  ZVK_CarControllerV4* c = CarController();
  return c && (c->FrontLeftWheelCollider.get() == this || c->FrontRightWheelCollider.get() == this);
}

bool ZVK_WheelCollider::IsRearWheel() {
  ZVK_CarControllerV4* c = CarController();
  return c && (c->RearLeftWheelCollider.get() == this || c->RearRightWheelCollider.get() == this);
}

// Measured in the controller's space, so nesting the wheel under other objects does not change its
// side; without a controller the local position is used. A wheel at exactly x = 0 counts as right.
// Toe, camber and caster signs depend on this result.
bool ZVK_WheelCollider::IsLeftWheel() {
  ZVK_CarControllerV4* c = CarController();
  const Vector3 local = c ? c->transform().InverseTransformPoint(transform().position()) : transform().localPosition();
  return local.x < 0;
}

// ---- Creation ----

void ZVK_WheelCollider::Awake() { GetWheelCollider(); }

// Creation work runs before the first frame, once every object of the vehicle (and the
// controller's wheel-model hand-over) is in place.
void ZVK_WheelCollider::Start() {
  ZVK_CarControllerV4* c = CarController();
  WheelCollider* wc = GetWheelCollider();
  ZVK_Settings* settings = Settings();
  // Returning here leaves created_ false, which keeps FixedUpdate and Update idle for this wheel
  // instead of letting them run on a missing controller or collider.
  if (!c || !wc) {
    Log::Error("ZVK", gameObject()->name() + (c ? " has no WheelCollider." : " is not under a ZVK_CarControllerV4."));
    return;
  }
  if (settings->useFixedWheelColliders) {
    // Ties the wheel's mass to the body's so the ratio stays the same for light and heavy
    // vehicles: a 1500 kg body gives 60 kg per wheel.
    if (Rigidbody* body = Rigid()) wc->mass = body->mass / 25;
  }
  CreatePivot();
  UpdateWheelFrictions();
  // Roles are derived from the axle unless the controller leaves them to each wheel's own fields.
  // The code only switches roles on, so a front wheel that already has canHandbrake set keeps it.
  // Rear wheels get 0.75 braking against 1 in front.
  if (!c->overrideAllWheels) {
    if (IsFrontWheel()) {
      canSteer = true;
      canBrake = true;
      brakingMultiplier = 1;
    }
    if (IsRearWheel()) {
      canHandbrake = true;
      canBrake = true;
      brakingMultiplier = 0.75f;
    }
  }
  CreateAudioAndParticles();
  // Taken after UpdateWheelFrictions, so these copies hold the preset's values when one applies.
  // Drift scales from them rather than from the live curve, which keeps its reductions from
  // compounding step after step.
  forwardFrictionCurve_Org = wc->forwardFriction;
  sidewaysFrictionCurve_Org = wc->sidewaysFriction;
  created_ = true;
}

// Puts a new object at the centre of the model's renderer bounds and hangs the model under it, so
// the wheel spins about its visual centre even when the mesh origin lies elsewhere. Without
// bounds, the model's own position serves as the centre.
void ZVK_WheelCollider::CreatePivot() {
  SceneObject* model = wheelModel.get();
  if (!model) return;
  std::optional<Bounds> bounds = RendererBounds::Enclosing(*model, true, true);
  const Vector3 centre = bounds ? bounds->center : model->transform().position();
  Transform* oldParent = model->transform().parent();
  SceneObject* pivot = gameObject()->scene()->CreateObject("Pivot_" + model->name(), nullptr);
  pivot->transform().SetPositionAndRotation(centre, transform().rotation());
  // The pivot joins the old parent before the model joins the pivot, so the model stays in the
  // same branch of the vehicle's hierarchy.
  if (oldParent) pivot->transform().SetParent(oldParent, true);
  model->transform().SetParent(&pivot->transform(), true);
  // From here on wheelModel means the pivot, so alignment and the show/hide in ResetState act on
  // the pivot and carry the original model along.
  wheelModel = pivot;
}

void ZVK_WheelCollider::CreateAudioAndParticles() {
  ZVK_CarControllerV4* c = CarController();
  ZVK_Settings* settings = Settings();
  // The source belongs to the controller's object but is moved to the wheel, so the skid sound
  // comes from the tyre. The clip passed here is a starting value; WheelAudio swaps in the
  // surface's clip once the wheel slips.
  audioSource = NewAudioSource(settings->audioMixer.get(), *c->gameObject(), "Skid Sound AudioSource", 5, 50, 0,
                               audioClip.get(), true, true, false);
  audioSource->transform().SetPosition(transform().position());
  if (!settings->dontUseAnyParticleEffects) {
    for (const auto& entry : GroundMaterials()->frictions) {
      ParticleSystem* particles = nullptr;
      if (SceneObject* prefab = entry.groundParticles.get()) {
        particles = PlaceParticles(*prefab, transform(), Vector3::zero());
        // Starts silent; Particles turns emission on when this entry's surface is under the wheel
        // and slip is high enough.
        SetEmission(particles, false);
        if (particles) emission = particles;
      }
      // One slot per table entry, so slot i always belongs to ground entry i.
      allWheelParticles.emplace_back(particles);
    }
  }
}

// ---- Enable / disable ----

void ZVK_WheelCollider::ResetState(bool deactivateModel) {
  // Handles both directions of enabling: the model is hidden when the wheel is disabled and shown
  // again when it comes back. Before Start the audio source may not exist yet, hence the null
  // checks.
  if (SceneObject* model = wheelModel.get()) {
    if (deactivateModel) model->SetActive(false);
    else if (!model->activeSelf()) model->SetActive(true);
  }
  // Clears the running values so smoothing restarts from zero and old slip cannot trigger marks or
  // sound after re-enabling. With oldForce at 0, the next physics step measures its load change
  // from zero.
  wheelSlipAmountForward = wheelSlipAmountSideways = totalSlip = bumpForce = oldForce = 0;
  if (AudioSource* s = audioSource.get()) {
    s->volume = 0;
    s->Stop();
  }
  if (WheelCollider* wc = GetWheelCollider()) {
    // Torque and steer angle stay on the collider until overwritten, so a disabled wheel would
    // otherwise keep its last drive or brake command.
    wc->motorTorque = 0;
    wc->brakeTorque = 0;
    wc->steerAngle = 0;
  }
}

void ZVK_WheelCollider::OnEnable() {
  // The flag keeps repeated enables from adding a second handler. Passing this as the owner is
  // what lets OnDisable remove exactly this wheel's handler, so the event does not call into a
  // disabled wheel.
  if (!subscribed_) {
    subscribed_ = true;
    ZVK_SceneManager::OnBehaviorChanged.Add([this] { UpdateWheelFrictions(); }, this);
  }
  ResetState(false);
}

void ZVK_WheelCollider::OnDisable() {
  if (subscribed_) {
    subscribed_ = false;
    ZVK_SceneManager::OnBehaviorChanged.RemoveAll(this);
  }
  ResetState(true);
}

// ---- Frictions ----

WheelFrictionCurve ZVK_WheelCollider::SetFrictionCurves(WheelFrictionCurve curve, float extremumSlip, float extremumValue,
                                                        float asymptoteSlip, float asymptoteValue) {
  // Works on a by-value copy and leaves stiffness alone, since Frictions recalculates that from
  // the surface on each physics step.
  curve.extremumSlip = extremumSlip;
  curve.extremumValue = extremumValue;
  curve.asymptoteSlip = asymptoteSlip;
  curve.asymptoteValue = asymptoteValue;
  return curve;
}

void ZVK_WheelCollider::UpdateWheelFrictions() {
  WheelCollider* wc = GetWheelCollider();
  if (!wc) return;
  // Starts from the collider's current curves, so when no preset applies, or the controller
  // overrides the behaviour, the same curves are written back unchanged. Runs from Start and again
  // whenever the behaviour changes.
  forwardFrictionCurve = wc->forwardFriction;
  sidewaysFrictionCurve = wc->sidewaysFriction;
  ZVK_CarControllerV4* c = CarController();
  ZVK_Settings::BehaviorType* b = Settings()->selectedBehaviorType();
  if (b && c && !c->overrideBehavior) {
    forwardFrictionCurve = SetFrictionCurves(forwardFrictionCurve, b->forwardExtremumSlip, b->forwardExtremumValue,
                                             b->forwardAsymptoteSlip, b->forwardAsymptoteValue);
    sidewaysFrictionCurve = SetFrictionCurves(sidewaysFrictionCurve, b->sidewaysExtremumSlip, b->sidewaysExtremumValue,
                                              b->sidewaysAsymptoteSlip, b->sidewaysAsymptoteValue);
  }
  wc->forwardFriction = forwardFrictionCurve;
  wc->sidewaysFriction = sidewaysFrictionCurve;
}

// ---- Physics step ----

void ZVK_WheelCollider::FixedUpdate() {
  ZVK_CarControllerV4* c = CarController();
  WheelCollider* wc = GetWheelCollider();
  if (!created_ || !c || !wc || !c->enabled()) return;
  const float rpm = wc->rpm();
  // Circumference times turns per minute gives metres per minute; times 60 / 1000 gives km/h.
  // Radius 0.35 m at 500 rpm is about 2.2 m × 500 = 1100 m/min, or 66 km/h. The sign follows the
  // rotation, so reversing gives a negative speed.
  wheelRPM2Speed = Mathf::Abs(rpm) <= 0.01f ? 0.0f : wc->radius * kTwoPi * rpm * 60 / 1000;
  // Recomputed on each step, so a change of drive type takes effect at once and a canPower value
  // set from outside does not last unless overrideAllWheels is on.
  if (!c->overrideAllWheels) {
    switch (c->wheelTypeChoise) {
      case ZVK_CarControllerV4::WheelType::FWD: canPower = IsFrontWheel(); break;
      case ZVK_CarControllerV4::WheelType::RWD: canPower = IsRearWheel(); break;
      case ZVK_CarControllerV4::WheelType::AWD:
      case ZVK_CarControllerV4::WheelType::BIASED: canPower = true; break;
    }
  }
  // The order matters: GroundMaterial supplies the contact and surface index for all that follows,
  // and TotalSlip must run before the marks, particles and sound that compare totalSlip with the
  // surface's threshold. ESP comes last, so its brake torque is the final one this step writes.
  GroundMaterial();
  Frictions();
  TotalSlip();
  SkidMarks();
  Particles();
  WheelAudio();
  CheckDeflate();
  ESPBraking();
}

Vector3 ZVK_WheelCollider::ConvertToSplatMapCoordinate(Vector3 position, const Terrain& terrain, int alphamapWidth,
                                                       int alphamapHeight) {
  const Vector3 corner = terrain.GetPosition();
  const TerrainData* data = terrain.terrainData.get();
  const Vector3 size = data ? data->size : Vector3(1, 1, 1);
  Vector3 out;
  // Position within the terrain as a fraction of its size, scaled to the map. With the corner at x
  // = -500, size 1000 and a 512-wide map, world x = 0 gives 500 / 1000 × 512 = 256. Results can
  // fall outside the map; the caller clamps them.
  out.x = static_cast<float>(Mathf::FloatToInt32((position.x - corner.x) / size.x * static_cast<float>(alphamapWidth)));
  out.z = static_cast<float>(Mathf::FloatToInt32((position.z - corner.z) / size.z * static_cast<float>(alphamapHeight)));
  return out;
}

// Resolves the surface in two stages: a direct match of the collider's physic material in the
// frictions table, then, for terrains, the strongest painted layer under the wheel. Anything
// unresolved, including a wheel in the air, falls back to index 0, so later steps still have an
// entry to read.
void ZVK_WheelCollider::GroundMaterial() {
  WheelCollider* wc = GetWheelCollider();
  isGrounded = wc->GetGroundHit(wheelHit);
  Collider* ground = wheelHit.collider.get();
  if (!isGrounded || IsZero(wheelHit.point) || !ground) {
    groundIndex = 0;
    return;
  }
  PhysicMaterial* material = ground->sharedMaterial.get();
  const auto& table = GroundMaterials()->frictions;
  for (size_t i = 0; i < table.size(); ++i) {
    // The first matching entry wins, so duplicates further down have no effect. A collider without
    // a material matches an entry whose own material is also null.
    if (table[i].groundMaterial.get() == material) {
      groundIndex = static_cast<int>(i);
      return;
    }
  }
  ZVK_SceneManager* manager = ZVKSceneManager();
  // Terrain records are read once the scene manager reports them ready; until then terrain counts
  // as surface 0.
  if (!manager || !manager->terrainsInitialized) {
    groundIndex = 0;
    return;
  }
  for (const auto& terrainEntry : GroundMaterials()->terrainFrictions) {
    if (terrainEntry.groundMaterial.get() != material) continue;
    for (const ZVK_SceneManager::Terrains& record : manager->terrains) {
      // Despite its name, terrainCollider is compared with the ground's physic material here, so
      // terrains sharing one material are told apart only by list order.
      if (record.terrainCollider.get() != material) continue;
      Terrain* terrain = record.terrain.get();
      if (!terrain || record.alphamapWidth <= 0 || record.alphamapHeight <= 0) continue;
      const Vector3 p = ConvertToSplatMapCoordinate(transform().position(), *terrain, record.alphamapWidth, record.alphamapHeight);
      // A wheel just past the terrain's edge reads the nearest texel.
      const int x = Mathf::Clamp(static_cast<int>(p.x), 0, record.alphamapWidth - 1);
      const int z = Mathf::Clamp(static_cast<int>(p.z), 0, record.alphamapHeight - 1);
      // Bounded by both the texture count and the layers actually stored, so the weight lookup
      // cannot run past either.
      const int layers = std::min(record.mNumTextures, record.mSplatmapData.layers);
      int best = 0;
      float bestWeight = 0;
      for (int layer = 0; layer < layers; ++layer) {
        const float w = record.mSplatmapData.at(z, x, layer);
        // The strict comparison lets the lower layer win a tie, and layer 0 wins when all weights
        // are zero. Weights of 0.2, 0.5 and 0.3 select layer 1.
        if (w > bestWeight) {
          bestWeight = w;
          best = layer;
        }
      }
      const auto& indexes = terrainEntry.splatmapIndexes;
      // Maps the terrain layer to an index in the main frictions table; a layer with no mapping
      // uses entry 0.
      groundIndex = best < static_cast<int>(indexes.size()) ? indexes[static_cast<size_t>(best)].index : 0;
      return;
    }
  }
  groundIndex = 0;
}

void ZVK_WheelCollider::Frictions() {
  ZVK_CarControllerV4* c = CarController();
  WheelCollider* wc = GetWheelCollider();
  const auto& surface = GroundMaterials()->Entry(groundIndex);
  // A firmly pulled handbrake takes a quarter of the sideways grip from handbrake wheels, letting
  // that axle slide out. It applies above 0.75 input and touches sideways stiffness alone.
  const float h = canHandbrake && c->handbrakeInput > 0.75f ? 0.75f : 1.0f;
  float forwardStiffness = surface.forwardStiffness * forwardGrip;
  float sidewaysStiffness = h * surface.sidewaysStiffness * tractionHelpedSidewaysStiffness * sidewaysGrip;
  // Stiffness is rebuilt from the surface on each step, so the flat-tyre factor is applied once
  // per step and does not accumulate; inflating restores full grip on the next step.
  if (deflated) {
    forwardStiffness *= deflatedStiffnessMultiplier;
    sidewaysStiffness *= deflatedStiffnessMultiplier;
  }
  forwardFrictionCurve.stiffness = forwardStiffness;
  sidewaysFrictionCurve.stiffness = sidewaysStiffness;
  // Cleared first and set again inside Drift, so the flag drops as soon as the preset no longer
  // uses drift frictions.
  c->driftMode = false;
  if (!c->overrideBehavior) {
    ZVK_Settings::BehaviorType* b = Settings()->selectedBehaviorType();
    if (b && b->applyExternalWheelFrictions) Drift();
  }
  // Must follow Drift, which edits the member curves; copying earlier would delay its changes by a
  // step.
  wc->forwardFriction = forwardFrictionCurve;
  wc->sidewaysFriction = sidewaysFrictionCurve;
  // Damping fades with throttle: full on a closed throttle, so the wheel coasts down, half at 0.5
  // and zero at full throttle, so it does not hold back the drive.
  wc->wheelDampingRate = surface.damp * (1 - c->throttleInput);
}

void ZVK_WheelCollider::Drift() {
  ZVK_CarControllerV4* c = CarController();
  c->driftMode = true;
  const float s = Mathf::Abs(wheelHit.sidewaysSlip);
  const float f = Mathf::Abs(wheelHit.forwardSlip);
  // Combined slip, capped at 1, sets how much grip is lost: up to 35% sideways and 25% forward.
  // Sideways 0.4 with forward 0.2 gives t = 0.6, a side factor of 0.79 and a forward factor of
  // 0.85.
  const float t = Mathf::Min(s + f, 1);
  const float sideFactor = 1 - 0.35f * t;
  float forwardFactor = 1 - 0.25f * t;
  const bool rear = IsRearWheel();
  // Wheels off the rear axle lose further forward grip with sideways slip. At 0.4 the extra factor
  // is 0.78, taking 0.85 down to about 0.66.
  if (!rear) forwardFactor *= 1 - 0.55f * Mathf::Min(s, 1);
  // Share of the remaining gap closed per step: 0.3 at a 0.02 s step. Blending from the current
  // curve towards the scaled original softens the loss of grip and also lets it recover when slip
  // falls.
  const float k = Time::fixedDeltaTime() * 15;
  sidewaysFrictionCurve.extremumValue = Mathf::Lerp(sidewaysFrictionCurve.extremumValue, sidewaysFrictionCurve_Org.extremumValue * sideFactor, k);
  sidewaysFrictionCurve.asymptoteValue = Mathf::Lerp(sidewaysFrictionCurve.asymptoteValue, sidewaysFrictionCurve_Org.asymptoteValue * sideFactor, k);
  forwardFrictionCurve.extremumValue = Mathf::Lerp(forwardFrictionCurve.extremumValue, forwardFrictionCurve_Org.extremumValue * forwardFactor, k);
  forwardFrictionCurve.asymptoteValue = Mathf::Lerp(forwardFrictionCurve.asymptoteValue, forwardFrictionCurve_Org.asymptoteValue * forwardFactor, k);
  // On rear-wheel drive, a rear wheel that is already sliding under heavy throttle gets an extra
  // push the way it is moving sideways, which keeps the slide going. Slip of 0.5 gives 300: 105 at
  // the wheel, which also turns the body, and 300 at the centre of mass.
  if (rear && c->wheelTypeChoise == ZVK_CarControllerV4::WheelType::RWD && s >= 0.3f && Mathf::Abs(c->throttleInput) >= 0.8f) {
    Rigidbody* body = Rigid();
    if (!body) return;
    const Vector3 pos = transform().position();
    const float sideways = transform().InverseTransformDirection(body->GetPointVelocity(pos)).x;
    const float sign = sideways >= 0 ? 1.0f : -1.0f;
    const float force = s * 600;
    const Vector3 right = transform().right();
    body->AddForceAtPosition(right * (force * sign * 0.35f), pos, ForceMode::Force);
    const Vector3 com = c->COM ? c->COM->transform().position() : body->worldCenterOfMass();
    body->AddForceAtPosition(right * (force * sign), com, ForceMode::Force);
  }
}

void ZVK_WheelCollider::TotalSlip() {
  // A wheel without contact counts as having no slip, so the smoothed total decays in the air
  // instead of staying at its last value.
  if (isGrounded && !IsZero(wheelHit.point)) {
    wheelSlipAmountForward = wheelHit.forwardSlip;
    wheelSlipAmountSideways = wheelHit.sidewaysSlip;
  } else {
    wheelSlipAmountForward = 0;
    wheelSlipAmountSideways = 0;
  }
  // Averages the two slips and smooths the result. Sideways 0.6 and forward 0.2 aim for 0.4; from
  // zero at a 0.02 s step, the first update reaches 0.08.
  totalSlip = Mathf::Lerp(totalSlip, (Mathf::Abs(wheelSlipAmountSideways) + Mathf::Abs(wheelSlipAmountForward)) * 0.5f,
                          Time::fixedDeltaTime() * 10);
}

void ZVK_WheelCollider::SkidMarks() {
  if (!drawSkid || Settings()->dontUseSkidmarks) return;
  Rigidbody* body = Rigid();
  const auto& surface = GroundMaterials()->Entry(groundIndex);
  const Vector3 velocity = body ? body->velocity() : Vector3::zero();
  const Vector3 p = wheelHit.point + velocity * Time::deltaTime();
  // Needs slip above the surface's threshold, a body moving faster than 1 m/s and usable contact
  // data, so a parked car or a wheel in the air leaves no mark.
  const bool mark = totalSlip > surface.slip && velocity.magnitude() > 1 && isGrounded && !IsZero(wheelHit.normal) &&
                    !IsZero(wheelHit.point) && Mathf::Abs(p.x) > 1 && Mathf::Abs(p.z) > 1 && !IsZero(p);
  if (mark && AddSkidMarkHook) {
    // The returned index is passed back on the next step to continue the same strip. Setting it to
    // -1 when no mark is drawn keeps the next skid from being joined to the old one.
    lastSkidmark = AddSkidMarkHook(p, wheelHit.normal, totalSlip, wheelWidth, lastSkidmark, groundIndex);
  } else {
    lastSkidmark = -1;
  }
}

void ZVK_WheelCollider::Particles() {
  if (Settings()->dontUseAnyParticleEffects) return;
  const auto& surface = GroundMaterials()->Entry(groundIndex);
  const bool onSurface = isGrounded && !IsZero(wheelHit.point);
  const Vector3 at = wheelHit.point + transform().up() * 0.05f;
  for (size_t i = 0; i < allWheelParticles.size(); ++i) {
    ParticleSystem* p = allWheelParticles[i].get();
    if (!p) continue;
    // At most one system emits: the slot of the current surface, while slipping. The others are
    // switched off here, which also ends the old effect when the ground changes.
    SetEmission(p, totalSlip > surface.slip && static_cast<int>(i) == groundIndex);
    // Placed just above the contact point; off the ground the last position is kept.
    if (onSurface) p->transform().SetPosition(at);
  }
}

void ZVK_WheelCollider::WheelAudio() {
  const float dt = Time::fixedDeltaTime();
  ZVK_CarControllerV4* c = CarController();
  const auto& surface = GroundMaterials()->Entry(groundIndex);
  audioClip = surface.groundSound.get();
  audioVolume = surface.volume;
  if (AudioSource* s = audioSource.get()) {
    if (totalSlip > surface.slip) {
      // The clip changes only while slipping, so a sound that is fading out keeps its own clip.
      if (s->clip.get() != audioClip.get()) s->clip = audioClip.get();
      if (!s->isPlaying() && s->clip) s->Play();
      Rigidbody* body = Rigid();
      if (body && body->velocity().magnitude() > 1) {
        // Volume follows slip up to the surface's maximum, and pitch moves between 0.9 and 1.1. At
        // a 0.02 s step a tenth of the gap is closed, which avoids audible jumps.
        s->volume = Mathf::Lerp(s->volume, audioVolume * Mathf::Clamp01(totalSlip), dt * 5);
        s->pitch = Mathf::Lerp(s->pitch, Mathf::Lerp(0.9f, 1.1f, totalSlip), dt * 5);
      } else {
        s->volume = Mathf::Lerp(s->volume, 0, dt * 5);
      }
    } else {
      s->volume = Mathf::Lerp(s->volume, 0, dt * 5);
      // Stops once the fade is nearly inaudible rather than when slip ends, so the sound is not
      // cut off.
      if (s->volume <= 0.05f && s->isPlaying()) s->Stop();
    }
  }
  // Rise in contact load since the previous step. A jump of 5000 or more plays a bump whose
  // strength grows with the excess: 6500 gives (6500 - 5000) / 3000 = 0.5. oldForce is updated
  // afterwards on each step, or the difference would be lost.
  bumpForce = wheelHit.force - oldForce;
  if (bumpForce >= 5000) {
    ZVK_Settings* settings = Settings();
    if (AudioClip* clip = settings->bumpClip.get()) {
      AudioSource* bump = NewAudioSource(settings->audioMixer.get(), *c->gameObject(), "Bump Sound AudioSource", 5, 50,
                                         (bumpForce - 5000) / 3000, clip, false, true, true);
      bump->pitch = Random::Range(0.95f, 1.05f);
    }
  }
  oldForce = wheelHit.force;
}

void ZVK_WheelCollider::CheckDeflate() {
  WheelCollider* wc = GetWheelCollider();
  const float rpm = wc->rpm();
  if (deflated) {
    ZVK_Settings* settings = Settings();
    // The flat-tyre sound is created on first need and then reused; if no clip is set, nothing is
    // created and the lookup is repeated on the next step.
    if (!flatSource) {
      if (AudioClip* clip = settings->wheelFlatClip.get()) {
        flatSource = NewAudioSource(settings->audioMixer.get(), *gameObject(), clip->name(), 1, 15, 0.5f, clip, true,
                                    false, false);
      }
    }
    if (AudioSource* s = flatSource.get()) {
      // Rolling noise grows with wheel speed, 500 rpm giving 0.5 and 1000 or more giving 1, and is
      // muted off the ground while the loop keeps playing.
      s->volume = Mathf::Min(Mathf::Abs(rpm * 0.001f), 1) * (isGrounded ? 1.0f : 0.0f);
      if (!s->isPlaying()) s->Play();
    }
  } else if (AudioSource* s = flatSource.get(); s && s->isPlaying()) {
    s->Stop();
  }
  SetEmission(_wheelDeflateParticles.get(), deflated && Mathf::Abs(rpm) > 100 && isGrounded);
  Collider* ground = wheelHit.collider.get();
  if (isGrounded && !IsZero(wheelHit.point) && ground) {
    PhysicMaterial* material = ground->sharedMaterial.get();
    for (const auto& entry : GroundMaterials()->frictions) {
      // Rolling onto a surface marked deflate punctures the tyre. Deflate returns at once for a
      // flat tyre, so staying on the surface is harmless. This runs after the sound and particle
      // checks, so both start on the following step.
      if (entry.groundMaterial.get() == material && entry.deflate) Deflate();
    }
  }
}

void ZVK_WheelCollider::ESPBraking() {
  ZVK_CarControllerV4* c = CarController();
  // Stays out of the way when the driver brakes or pulls the handbrake to half or more, so it does
  // not replace that torque.
  if (!c->ESP || c->brakeInput >= 0.5f || c->handbrakeInput >= 0.5f) return;
  const float b = c->brakeTorque * c->ESPStrength;
  // Understeer is corrected on the front axle and oversteer on the rear, with the slip's sign
  // choosing the side. With b = 500 and rearSlip = -0.4, the front left wheel gets 200 and the
  // front right 0.
  if (c->underSteering) {
    if (c->FrontLeftWheelCollider.get() == this) ApplyBrakeTorque(b * Mathf::Max(0, -c->rearSlip));
    if (c->FrontRightWheelCollider.get() == this) ApplyBrakeTorque(b * Mathf::Max(0, c->rearSlip));
  }
  if (c->overSteering) {
    if (c->RearLeftWheelCollider.get() == this) ApplyBrakeTorque(b * Mathf::Max(0, -c->frontSlip));
    if (c->RearRightWheelCollider.get() == this) ApplyBrakeTorque(b * Mathf::Max(0, c->frontSlip));
  }
}

// ---- Torque, brakes and steering ----

void ZVK_WheelCollider::ApplyMotorTorque(float torque) {
  ZVK_CarControllerV4* c = CarController();
  WheelCollider* wc = GetWheelCollider();
  if (!c || !wc) return;
  // Cuts torque in two passes while slip exceeds the surface's threshold. Torque 500, slip 0.4 and
  // strength 0.5 give 400, then 320. The clamps keep the reduction from reversing the drive; with
  // the wheel turning backwards the same sums run on negative torque.
  if (c->TCS) {
    const float rpm = wc->rpm();
    const float slip = Mathf::Abs(wheelSlipAmountForward);
    if (Mathf::Abs(rpm) >= 1 && slip > GroundMaterials()->Entry(groundIndex).slip) {
      c->TCSAct = true;
      torque -= slip * torque * c->TCSStrength;
      if (rpm > 1) {
        torque -= Mathf::Max(0, torque * slip * c->TCSStrength);
        torque = Mathf::Max(torque, 0);
      } else {
        torque += Mathf::Max(0, -torque * slip * c->TCSStrength);
        torque = Mathf::Min(torque, 0);
      }
    } else {
      c->TCSAct = false;
    }
  }
  if (CheckOvertorque()) torque = 0;
  // Values of 1 or less in size become exactly zero, so leftover input does not creep the vehicle.
  wc->motorTorque = Mathf::Abs(torque) > 1 ? torque : 0.0f;
}

// True means "no drive". Covers a missing controller, a stopped engine, the vehicle's speed limits
// and the wheel's own speed against the current gear, so a spinning wheel is cut even while the
// vehicle is slow.
bool ZVK_WheelCollider::CheckOvertorque() {
  ZVK_CarControllerV4* c = CarController();
  if (!c) return true;
  if (!c->engineRunning) return true;
  if (c->limitMaxSpeed && c->speed >= c->limitMaxSpeedAt) return true;
  if (c->speed >= c->maxspeed) return true;
  const int count = static_cast<int>(c->gears.size());
  // The range check guards the array access; with an index outside the list, the gear limit is
  // skipped and the vehicle limits above still apply.
  if (c->currentGear >= 0 && c->currentGear < count &&
      Mathf::Abs(wheelRPM2Speed) >= static_cast<float>(c->gears[static_cast<size_t>(c->currentGear)].maxSpeed)) {
    return true;
  }
  // Reversing uses the first gear's limit cut to 65%: with a maxSpeed of 40 the drive stops at 26.
  // Magnitudes are compared because wheel speed is negative in reverse.
  if (count > 0 && c->currentGear == 0 && c->direction == -1 &&
      Mathf::Abs(wheelRPM2Speed) >= 0.65f * static_cast<float>(c->gears[0].maxSpeed)) {
    return true;
  }
  return false;
}

void ZVK_WheelCollider::ApplyBrakeTorque(float torque) {
  ZVK_CarControllerV4* c = CarController();
  WheelCollider* wc = GetWheelCollider();
  if (!c || !wc) return;
  if (c->ABS && c->handbrakeInput <= 0.1f) {
    // Torque of 1 or more counts as 1, so under normal braking this compares slip alone with the
    // threshold. The brake is released for this call and judged afresh on the next, which gives
    // the pulsing. Above 0.1 handbrake input the check is skipped, so the handbrake can lock the
    // wheel.
    if (Mathf::Clamp01(torque) * Mathf::Abs(wheelHit.forwardSlip) >= c->ABSThreshold) {
      c->ABSAct = true;
      torque = 0;
    } else {
      c->ABSAct = false;
    }
  }
  // Assigns the torque rather than adding to it, so the last caller in a step decides the braking.
  wc->brakeTorque = Mathf::Abs(torque) > 1 ? torque : 0.0f;
}

void ZVK_WheelCollider::ApplySteering(float steerInput, float angle) {
  WheelCollider* wc = GetWheelCollider();
  if (!wc) return;
  const bool left = IsLeftWheel();
  float steer = 0;
  if (Mathf::Abs(steerInput) > Mathf::Epsilon) {
    const float r = left ? ackermanSteerReference + ackermanTrackWidth / 2 : ackermanSteerReference - ackermanTrackWidth / 2;
    steer = std::atan(ackermanWheelBase / r) * steerInput * angle * ackermanWheelBase;
  }
  // Added with or without steering input, with opposite signs per side: toe 2 gives +2 on the left
  // and -2 on the right, so the pair stays symmetrical.
  steer += left ? toe : -toe;
  wc->steerAngle = steer;
}

// Answers for the whole vehicle, not this wheel: true as soon as one wheel slips beyond the
// threshold of the surface under it. Empty slots are skipped.
bool ZVK_WheelCollider::IsSkidding() {
  ZVK_CarControllerV4* c = CarController();
  if (!c) return false;
  for (const Ref<ZVK_WheelCollider>& ref : c->AllWheelColliders()) {
    ZVK_WheelCollider* w = ref.get();
    if (w && w->totalSlip > GroundMaterials()->Entry(w->groundIndex).slip) return true;
  }
  return false;
}

void ZVK_WheelCollider::Deflate() {
  if (deflated) return;
  WheelCollider* wc = GetWheelCollider();
  if (!wc) return;
  deflated = true;
  // -1 marks "not recorded yet". The full radius is stored once and the flat radius is derived
  // from it, so repeated punctures do not shrink the wheel further: 0.35 with a multiplier of 0.8
  // gives 0.28 each time.
  if (defRadius == -1) defRadius = wc->radius;
  wc->radius = deflateRadiusMultiplier * defRadius;
  ZVK_Settings* settings = Settings();
  if (AudioClip* clip = settings->wheelDeflateClip.get())
    NewAudioSource(settings->audioMixer.get(), *gameObject(), clip->name(), 5, 50, 1, clip, false, true, true);
  // Created on the first puncture and reused later; CheckDeflate switches its emission with wheel
  // speed and ground contact.
  if (!_wheelDeflateParticles) {
    if (SceneObject* prefab = WheelDeflateParticles()) _wheelDeflateParticles = PlaceParticles(*prefab, transform(), Vector3(0, -0.2f, 0));
  }
  // A random sideways jolt at the wheel. Acceleration mode ignores mass, so light and heavy
  // vehicles react alike.
  if (Rigidbody* body = Rigid())
    body->AddForceAtPosition(transform().right() * (Random::Range(-1.0f, 1.0f) * 30), transform().position(), ForceMode::Acceleration);
}

void ZVK_WheelCollider::Inflate() {
  if (!deflated) return;
  deflated = false;
  WheelCollider* wc = GetWheelCollider();
  // Restores the recorded radius, if there is one. The flat-tyre loop and particles are not
  // touched here; CheckDeflate stops them on its next step, once it sees deflated cleared.
  if (wc && defRadius != -1) wc->radius = defRadius;
  ZVK_Settings* settings = Settings();
  if (AudioClip* clip = settings->wheelInflateClip.get())
    NewAudioSource(settings->audioMixer.get(), *gameObject(), clip->name(), 5, 50, 1, clip, false, true, true);
}

// ---- Frame: model alignment ----

void ZVK_WheelCollider::Update() {
  ZVK_CarControllerV4* c = CarController();
  if (!created_ || !c || !c->enabled() || !alignWheel) return;
  WheelAlign();
}

void ZVK_WheelCollider::WheelAlign() {
  ZVK_CarControllerV4* c = CarController();
  SceneObject* model = wheelModel.get();
  if (!model) {
    Log::Warning("ZVK", gameObject()->name() + " wheel of the " + (c ? c->gameObject()->name() : std::string()) +
                            " is missing wheel model.");
    return;
  }
  WheelCollider* wc = GetWheelCollider();
  if (!wc) return;
  wc->GetWorldPose(wheelPosition, wheelRotation);
  // Kept within one turn so the angle never loses precision.
  RotationValue = Mathf::Repeat(RotationValue + wc->rpm() * 6 * Time::deltaTime(), 360);
  Transform& t = model->transform();
  // Position comes from the collider's pose, including suspension travel, but rotation is rebuilt
  // from the accumulated spin and the steer angle; wheelRotation is stored and not used here.
  t.SetPositionAndRotation(wheelPosition, transform().rotation() * Quaternion::Euler(RotationValue, wc->steerAngle, 0));
  const bool left = IsLeftWheel();
  // Applied after the rotation has been set outright, so the tilt does not build up from frame to
  // frame. The signs are mirrored so both sides lean symmetrically.
  t.RotateAround(t.position(), transform().forward(), left ? -camber : camber);
  t.RotateAround(t.position(), transform().right(), left ? -caster : caster);
}

}  // namespace dj
