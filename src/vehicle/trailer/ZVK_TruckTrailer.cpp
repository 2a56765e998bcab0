// ZVK_TruckTrailer: coupling, uncoupling, lamps, wheels and the camera focus of a trailer.
#include "vehicle/trailer/ZVK_TruckTrailer.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/math/Mathf.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Light.h"
#include "platform/render/RendererBounds.h"
#include "vehicle/controller/ZVK_CarControllerV4.h"
#include "vehicle/effects/lights/ZVK_Light.h"
#include "vehicle/scene/ZVK_SceneManager.h"
#include "vehicle/trailer/ZVK_TrailerAttachPoint.h"

namespace dj {

// Couples a trailer to a vehicle by handing the vehicle's body to a joint and swapping the joint's
// motion modes between the saved limits and free. Start saves those limits, then either couples to
// the body already set on the joint or frees it. From then on carController, the joint's connected
// body and coupled_ describe the coupling: Update drives the lamps and wheel models from them,
// while FixedUpdate drives wheel torques and cleans up after a vanished vehicle. Both coupling and
// uncoupling end by starting a timed sequence that eases the chase camera to the new size.
DJ_REGISTER_NESTED_RECORD(ZVK_TruckTrailer, TrailerWheel, "ZVK_TruckTrailer.TrailerWheel") {
  t.Field("wheelCollider", &ZVK_TruckTrailer::TrailerWheel::wheelCollider);
  t.Field("wheelModel", &ZVK_TruckTrailer::TrailerWheel::wheelModel);
}
DJ_REGISTER_NESTED_RECORD(ZVK_TruckTrailer, JointRestrictions, "ZVK_TruckTrailer.JointRestrictions") {
  using R = ZVK_TruckTrailer::JointRestrictions;
  t.Field("motionX", &R::motionX);
  t.Field("motionY", &R::motionY);
  t.Field("motionZ", &R::motionZ);
  t.Field("angularMotionX", &R::angularMotionX);
  t.Field("angularMotionY", &R::angularMotionY);
  t.Field("angularMotionZ", &R::angularMotionZ);
}
DJ_REGISTER(ZVK_TruckTrailer) {
  using C = ZVK_TruckTrailer;
  t.Field("carController", &C::carController);
  t.Field("rigid", &C::rigid);
  t.Field("joint", &C::joint);
  t.Field("trailerWheels", &C::trailerWheels);
  t.Field("COM", &C::COM);
  t.Field("legs", &C::legs);
  t.State("isSleeping", &C::isSleeping);
  t.State("timer", &C::timer);
  t.State("attached", &C::attached);
  t.Field("brakeWhenDetached", &C::brakeWhenDetached);
  t.Field("brakeForce", &C::brakeForce);
  t.Field("jointRestrictions", &C::jointRestrictions);
  t.State("lights", &C::lights);
  t.Method("AttachTrailer", &C::AttachTrailer);
  t.Method("DetachTrailer", &C::DetachTrailer);
  t.Method("Reset", &C::Reset);
}

// ---- Joint restrictions ----

void ZVK_TruckTrailer::JointRestrictions::Get(const ConfigurableJoint* j) {
  // Without a joint the fields keep what they held, which is Free for a fresh record.
  if (!j) return;
  motionX = j->xMotion;
  motionY = j->yMotion;
  motionZ = j->zMotion;
  angularMotionX = j->angularXMotion;
  angularMotionY = j->angularYMotion;
  angularMotionZ = j->angularZMotion;
}

void ZVK_TruckTrailer::JointRestrictions::Set(ConfigurableJoint* j) const {
  if (!j) return;
  j->xMotion = motionX;
  j->yMotion = motionY;
  j->zMotion = motionZ;
  j->angularXMotion = angularMotionX;
  j->angularYMotion = angularMotionY;
  j->angularZMotion = angularMotionZ;
}

void ZVK_TruckTrailer::JointRestrictions::Reset(ConfigurableJoint* j) {
  if (!j) return;
  j->xMotion = j->yMotion = j->zMotion = ConfigurableJointMotion::Free;
  j->angularXMotion = j->angularYMotion = j->angularZMotion = ConfigurableJointMotion::Free;
}

// ---- Coupling ----

void ZVK_TruckTrailer::Start() {
  rigid = GetComponent<Rigidbody>();
  joint = GetComponentInParent<ConfigurableJoint>(true);
  ConfigurableJoint* j = joint.get();
  if (!j) Log::Warning("Trailer", "'" + gameObject()->name() + "' has no ConfigurableJoint; it cannot be coupled");
  // Must run before anything frees the joint: the uncoupled branch below and DetachTrailer
  // overwrite all six modes, and a later read would save Free as the authored limits.
  jointRestrictions.Get(j);
  if (Rigidbody* r = rigid.get()) r->interpolation = RigidbodyInterpolation::Interpolate;
  if (j) j->configuredInWorldSpace = true;
  // Vehicles already in the scene get an attach point on their tow point.
  for (ZVK_CarControllerV4* v : FindObjectsOfType<ZVK_CarControllerV4>()) EquipHitch(*v);
  // A body connected in the scene means the trailer starts coupled, but just when that body's own
  // object carries a car controller. Other bodies are dropped and the joint is freed.
  Rigidbody* connected = j ? j->connectedBody.get() : nullptr;
  ZVK_CarControllerV4* vehicle = connected ? connected->GetComponent<ZVK_CarControllerV4>() : nullptr;
  if (vehicle) {
    AttachTrailer(vehicle);
  } else {
    carController = nullptr;
    if (j) j->connectedBody = nullptr;
    JointRestrictions::Reset(j);
  }
}

void ZVK_TruckTrailer::AttachTrailer(ZVK_CarControllerV4* vehicle) {
  ConfigurableJoint* j = joint.get();
  // The timer keeps a trigger contact right after uncoupling from joining the two again at once.
  if (timer > 0 || !vehicle || !j) return;
  carController = vehicle;
  lights.clear();
  for (ZVK_Light* l : GetComponentsInChildren<ZVK_Light>(true)) lights.emplace_back(l);
  timer = 1;
  EquipHitch(*vehicle);
  // Couple at the vehicle's tow point when it has one; otherwise where the two are now.
  Transform* hitch = vehicle->transform().Find(kHitchPath);
  // Automatic anchoring goes off before the anchor is written, so the physics does not replace it
  // with the present pose. The anchor is in the vehicle's space: a hitch 3 m behind an unscaled
  // vehicle's origin gives z -3 whichever way it faces.
  j->autoConfigureConnectedAnchor = !hitch;
  if (hitch) j->connectedAnchor = vehicle->transform().InverseTransformPoint(hitch->position());
  j->connectedBody = vehicle->Rigid();
  jointRestrictions.Set(j);
  if (SceneObject* l = legs.get()) l->SetActive(false);
  vehicle->attachedTrailer = this;
  // Kept apart from carController because that reference reads as null once the vehicle is
  // destroyed; FixedUpdate compares the two to notice the loss.
  coupled_ = true;
  // A joint cannot pull a kinematic body, so the trailer is handed to the simulation here.
  if (Rigidbody* r = rigid.get()) r->isKinematic = false;
  FocusCamera(gameObject(), vehicle->gameObject());
}

void ZVK_TruckTrailer::DetachTrailer() {
  // Lamps lose their vehicle and go dark until coupled again.
  for (Ref<ZVK_Light>& l : lights)
    if (ZVK_Light* lamp = l.get()) lamp->Lighting(0);
  // Held in a local because carController is cleared below, while the camera focus at the end
  // still needs the vehicle.
  ZVK_CarControllerV4* vehicle = carController.get();
  // The link is cleared only if it still names this trailer, so a vehicle that has taken another
  // one keeps it.
  if (vehicle && vehicle->attachedTrailer.get() == this) vehicle->attachedTrailer = nullptr;
  carController = nullptr;
  coupled_ = false;
  lights.clear();
  timer = 1;
  if (ConfigurableJoint* j = joint.get()) {
    // A joint without a connected body holds to the world, so its motions are freed along with it;
    // locked ones would fix the trailer where it stands.
    j->connectedBody = nullptr;
    JointRestrictions::Reset(j);
  }
  if (SceneObject* l = legs.get()) l->SetActive(true);
  // With the vehicle gone both arguments are null, the summed size is 0 and no focus starts.
  FocusCamera(vehicle ? vehicle->gameObject() : nullptr, nullptr);
}

void ZVK_TruckTrailer::EquipHitch(ZVK_CarControllerV4& vehicle) {
  Transform* hitch = vehicle.transform().Find(kHitchPath);
  // Start calls this for each vehicle found and coupling calls it again, so a tow point that
  // already has an attach point is left alone.
  if (!hitch || hitch->gameObject()->GetComponent<ZVK_TrailerAttachPoint>()) return;
  hitch->gameObject()->AddComponent<ZVK_TrailerAttachPoint>()->Reset();
}

// ---- Frame and physics step ----

void ZVK_TruckTrailer::Update() {
  Rigidbody* r = rigid.get();
  // Both linear and angular speed must be low, so a trailer turning on the spot counts as awake.
  // Without a body it is never asleep and its wheels keep being placed.
  isSleeping = r && r->velocity().magnitude() < 0.01f && r->angularVelocity().magnitude() < 0.01f;
  if (timer > 0) timer -= Time::deltaTime();
  // The last subtraction can go below zero: 0.01 s left minus a 0.016 s frame gives -0.006, which
  // becomes 0.
  timer = Mathf::Clamp(timer, 0.0f, 1.0f);
  // Comes before the sleep check so that a standing trailer's brake lamps and indicators still
  // follow the vehicle.
  if (ZVK_CarControllerV4* v = carController.get()) FollowVehicleLamps(*v);
  if (isSleeping) return;
  for (TrailerWheel& w : trailerWheels) {
    SceneObject* model = w.wheelModel.get();
    if (!model) {
      const std::string& n = gameObject()->name();
      Log::Error("Trailer", n + " wheel of the " + n + " is missing wheel model. This wheel is disabled");
      SetEnabled(false);
      return;
    }
    WheelCollider* c = w.wheelCollider.get();
    if (!c) continue;
    Vector3 p;
    Quaternion q;
    c->GetWorldPose(p, q);
    model->transform().SetPositionAndRotation(p, q);
  }
}

void ZVK_TruckTrailer::FixedUpdate() {
  // A towing vehicle destroyed while coupled would leave the joint pinned to the world.
  if (coupled_ && !carController) DetachTrailer();
  ConfigurableJoint* j = joint.get();
  // Read after the clean-up above, so a coupling dropped in this step already counts as detached
  // for the wheel torques below.
  attached = j && j->connectedBody.get();
  Rigidbody* r = rigid.get();
  // Set again each step, so moving the marker shifts the balance while driving. The body expects
  // the point in the trailer's local space.
  if (r && COM) r->SetCenterOfMass(transform().InverseTransformPoint(COM->transform().position()));
  ZVK_CarControllerV4* v = carController.get();
  for (TrailerWheel& w : trailerWheels) {
    WheelCollider* c = w.wheelCollider.get();
    if (!c) continue;
    if (v) {
      // A light push keeps a coupled trailer's wheels turning with the throttle.
      c->motorTorque = attached ? v->throttleInput : 0.0f;
      // A vehicle without a connected body on the joint holds the wheels at a fixed torque,
      // regardless of brakeWhenDetached and brakeForce.
      c->brakeTorque = attached ? 0.0f : 5000.0f;
    } else {
      c->motorTorque = 0;
      c->brakeTorque = brakeWhenDetached ? brakeForce : 0.0f;
    }
  }
}

void ZVK_TruckTrailer::FollowVehicleLamps(ZVK_CarControllerV4& v) {
  using T = ZVK_Light::LightType;
  const bool low = v.lowBeamHeadLightsOn, high = v.highBeamHeadLightsOn;
  // One phase is read for the whole pass, so the trailer's indicators blink in step.
  const bool blinkOn = v.indicatorTimer < 0.5f;
  for (Ref<ZVK_Light>& ref : lights) {
    ZVK_Light* l = ref.get();
    if (!l || !l->_light) continue;
    const float full = l->defaultIntensity;
    float target = 0;
    if (l->broken) {
      target = 0;
    } else {
      switch (l->lightType) {
        case T::HeadLight:
        case T::HighBeamHeadLight: target = (low || high) ? full : 0; break;
        case T::ParkLight: target = low ? full : 0; break;
        // Doubles as the tail lamp: with a default intensity of 4, low beam alone gives 1 and a
        // brake input of 0.1 or more gives 4.
        case T::BrakeLight: target = v.brakeInput >= 0.1f ? full : (low ? 0.25f * full : 0); break;
        case T::ReverseLight: target = v.direction == -1 ? full : 0; break;
        case T::Interior: target = v.interiorLightsOn ? full : 0; break;
        case T::Indicator: {
          using I = ZVK_CarControllerV4::IndicatorsOn;
          // The side comes from where the lamp sits in the trailer's own space, negative x being
          // left. A lamp exactly on the centre line, x 0, blinks for both sides.
          const float x = transform().InverseTransformPoint(l->transform().position()).x;
          const bool side = v.indicatorsOn == I::All || (v.indicatorsOn == I::Left && x <= 0) ||
                            (v.indicatorsOn == I::Right && x >= 0);
          target = side && blinkOn ? full : 0;
          break;
        }
        // Skips the Lighting call below, so an unbroken external lamp keeps its intensity; a
        // broken one has already been given 0.
        case T::External: continue;
      }
    }
    l->Lighting(target);
  }
}

// ---- Camera focus ----

void ZVK_TruckTrailer::FocusCamera(SceneObject* a, SceneObject* b) {
  if (!isActiveAndEnabled()) return;
  float size = 0;
  if (a) size += RendererBounds::MaxBoundsExtent(*a);
  if (b) size += RendererBounds::MaxBoundsExtent(*b);
  if (size <= 0) return;
  // An earlier focus still easing would pull the same two fields towards another size.
  StopSequence(focus_);
  focus_ = StartSequence(FocusCameraTo(size));
}

namespace {

/// The named field of a component when it has that type, else null.
template <class T> T* FieldOf(Component* c, const char* name) {
  const TypeInfo* declaring = nullptr;
  const FieldInfo* f = c ? c->GetType().FindField(name, &declaring) : nullptr;
  // Comparing the type's operations makes a field of another type count as absent, instead of
  // having its memory read as T.
  if (!f || f->ops != OpsFor<T>()) return nullptr;
  // The address is worked out from the type that declares the field, which may be a base of the
  // component's own type.
  return static_cast<T*>(TypeInfo::FieldAddress(c, *declaring, *f));
}

Component* PlayerCamera() {
  ZVK_SceneManager* manager = ZVK_SceneManager::Existing();
  return manager ? manager->activePlayerCamera.get() : nullptr;
}

}  // namespace

Sequence ZVK_TruckTrailer::FocusCameraTo(float size) {
  // A trailer coupled in the scene file couples before the chase camera has announced
  // itself and taken the vehicle (which starts its own focus on the vehicle alone): wait
  // for it, then one frame more, so this focus ends last.
  for (int i = 0; i < 60 && !PlayerCamera(); ++i) co_await NextFrame{};
  co_await NextFrame{};
  co_await NextFrame{};
  // Held as a reference because the camera may be destroyed between frames; the field lookups then
  // give null and the sequence ends.
  Ref<Component> camera(PlayerCamera());
  const bool* autoFocus = FieldOf<bool>(camera.get(), "TPSAutoFocus");
  if (!autoFocus || !*autoFocus) co_return;
  // The chase camera lives above the vehicle library, so its distance and height are reached
  // by field name; the easing matches its own auto focus (3 s towards 2.7 and 0.65 x size).
  const float distance = size * 2.7f, height = size * 0.65f;
  float elapsed = 0;
  while (elapsed < 3) {
    // Looked up again each frame, since a raw field pointer kept across the wait could outlive the
    // camera.
    float* d = FieldOf<float>(camera.get(), "TPSDistance");
    float* h = FieldOf<float>(camera.get(), "TPSHeight");
    if (!d || !h) co_return;
    const float dt = Time::deltaTime();
    // At 60 frames a second this closes about 3.3% of the remaining gap per frame, leaving roughly
    // 0.2% after 3 s. The cap stops a frame longer than 0.5 s from overshooting.
    const float t = Mathf::Min(2 * dt, 1.0f);
    *d = Mathf::Lerp(*d, distance, t);
    *h = Mathf::Lerp(*h, height, t);
    elapsed += dt;
    co_await NextFrame{};
  }
  // Easing never quite arrives, so the exact figures are written last: a size of 10 ends at
  // distance 27 and height 6.5.
  if (float* d = FieldOf<float>(camera.get(), "TPSDistance")) *d = distance;
  if (float* h = FieldOf<float>(camera.get(), "TPSHeight")) *h = height;
}

// ---- Authoring ----

void ZVK_TruckTrailer::Reset() {
  // Returns an existing child with its pose untouched; just a newly made one is placed at the
  // trailer's origin.
  auto child = [this](const char* name) {
    if (Transform* t = transform().Find(name)) return t->gameObject();
    SceneObject* o = scene()->CreateObject(name, &transform());
    o->transform().SetLocalPosition(Vector3());
    o->transform().SetLocalRotation(Quaternion::identity());
    o->transform().SetLocalScale(Vector3(1, 1, 1));
    return o;
  };
  COM = child("COM");
  child("Wheel Models");
  child("Wheel Colliders");
  Rigidbody* r = GetComponent<Rigidbody>();
  if (!r) r = gameObject()->AddComponent<Rigidbody>();
  r->mass = 5000;
  rigid = r;
}

}  // namespace dj
