// ZVK_Customizer_CustomizationManager: the vehicle's suspension, cambers and colours read
// into and applied from the settings record the loadout shares.
#include "customization/appearance/ZVK_Customizer_CustomizationManager.h"

#include <algorithm>

#include "platform/core/Reflect.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"
#include "vehicle/controller/ZVK_CarControllerV4.h"
#include "vehicle/controller/ZVK_WheelCollider.h"
#include "vehicle/effects/lights/ZVK_Light.h"

namespace dj {

// Moves camber, suspension, headlight and smoke values between the vehicle and one settings
// record. Initialize() starts a sequence that reads the vehicle's own values as defaults, switches
// to the loadout's record, fills it if it is still empty, and applies it through the same setters
// that other callers use. A setter changes the vehicle first, then the record that
// customizationData() returns, then calls Record(). That record is own_ until sharedWith_ is set,
// which happens in Recorded(), in the delayed initialisation or in Restore(). Restore() sends the
// defaults back through the setters.
DJ_REGISTER(ZVK_Customizer_CustomizationManager) {
  using M = ZVK_Customizer_CustomizationManager;
  t.State("customizationDataDefault", &M::customizationDataDefault);
  t.Method("Initialize", &M::Initialize);
  t.Method("SetFrontCambers", &M::SetFrontCambers);
  t.Method("SetRearCambers", &M::SetRearCambers);
  t.Method("SetFrontSuspensionsTargetPos", &M::SetFrontSuspensionsTargetPos);
  t.Method("SetRearSuspensionsTargetPos", &M::SetRearSuspensionsTargetPos);
  t.Method("SetAllSuspensionsTargetPos", &M::SetAllSuspensionsTargetPos);
  t.Method("SetFrontSuspensionsDistances", &M::SetFrontSuspensionsDistances);
  t.Method("SetRearSuspensionsDistances", &M::SetRearSuspensionsDistances);
  t.Method("SetFrontSuspensionsSpringForce", &M::SetFrontSuspensionsSpringForce);
  t.Method("SetRearSuspensionsSpringForce", &M::SetRearSuspensionsSpringForce);
  t.Method("SetFrontSuspensionsSpringDamper", &M::SetFrontSuspensionsSpringDamper);
  t.Method("SetRearSuspensionsSpringDamper", &M::SetRearSuspensionsSpringDamper);
  t.Method("Repair", &M::Repair);
  t.Method("Restore", &M::Restore);
}

namespace {

// An empty wheel reference gives null, so a missing wheel shows up as a null side of the Axle.
WheelCollider* Physics(const Ref<ZVK_WheelCollider>& w) { return w ? w->GetWheelCollider() : nullptr; }

/// The first headlight's lamp (a ZVK_Light of type HeadLight), or null.
Light* FirstHeadlight(ZVK_CarControllerV4& vehicle) {
  for (const Ref<Component>& c : vehicle.AllLights()) {
    // The list holds plain Component references and the cast is unchecked, so an entry must be a
    // ZVK_Light or null.
    auto* lamp = static_cast<ZVK_Light*>(c.get());
    if (lamp && lamp->lightType == ZVK_Light::LightType::HeadLight && lamp->_light) return lamp->_light.get();
  }
  return nullptr;
}

// One side may be null. Averaging and spring changes need both(), while the target and distance
// helpers treat each side on its own.
struct Axle {
  WheelCollider* left = nullptr;
  WheelCollider* right = nullptr;
  bool both() const { return left && right; }
};

Axle FrontAxle(ZVK_CarControllerV4& v) { return {Physics(v.FrontLeftWheelCollider), Physics(v.FrontRightWheelCollider)}; }
Axle RearAxle(ZVK_CarControllerV4& v) { return {Physics(v.RearLeftWheelCollider), Physics(v.RearRightWheelCollider)}; }

}  // namespace

// Ask for the record again at each use: the result switches from own_ to the loadout's record once
// sharedWith_ is set, and a reference kept from before would still point at own_.
ZVK_CustomizationData& ZVK_Customizer_CustomizationManager::customizationData() {
  if (ZVK_Customizer* shared = sharedWith_.get()) return shared->GetLoadout().customizationData;
  return own_;
}

void ZVK_Customizer_CustomizationManager::Recorded(ZVK_Customizer& customizer) {
  // From now on the loadout's record is the one this manager writes.
  sharedWith_ = &customizer;
}

// Without a vehicle the record stays untouched, its initialized flag included.
void ZVK_Customizer_CustomizationManager::ReadVehicle(ZVK_CustomizationData& d) {
  ZVK_CarControllerV4* v = CarController();
  if (!v) return;
  // both() also proves that the two wheel components exist, because Physics() returns null for an
  // empty one; the camber reads below rely on that. Values are the mean of left and right: cambers
  // of -2 and -4 are stored as -3.
  if (Axle a = FrontAxle(*v); a.both()) {
    d.cambersFront = (v->FrontLeftWheelCollider->camber + v->FrontRightWheelCollider->camber) / 2;
    d.suspensionTargetFront = (a.left->suspensionSpring.targetPosition + a.right->suspensionSpring.targetPosition) / 2;
    d.suspensionDistanceFront = (a.left->suspensionDistance + a.right->suspensionDistance) / 2;
    d.suspensionSpringForceFront = (a.left->suspensionSpring.spring + a.right->suspensionSpring.spring) / 2;
    d.suspensionDamperFront = (a.left->suspensionSpring.damper + a.right->suspensionSpring.damper) / 2;
  }
  if (Axle a = RearAxle(*v); a.both()) {
    d.cambersRear = (v->RearLeftWheelCollider->camber + v->RearRightWheelCollider->camber) / 2;
    d.suspensionTargetRear = (a.left->suspensionSpring.targetPosition + a.right->suspensionSpring.targetPosition) / 2;
    d.suspensionDistanceRear = (a.left->suspensionDistance + a.right->suspensionDistance) / 2;
    d.suspensionSpringForceRear = (a.left->suspensionSpring.spring + a.right->suspensionSpring.spring) / 2;
    d.suspensionDamperRear = (a.left->suspensionSpring.damper + a.right->suspensionSpring.damper) / 2;
  }
  if (Light* head = FirstHeadlight(*v)) d.headlightColor = head->color;
  // Each particle system overwrites the colour of the one before, so the last one found decides.
  // With no particle system the field keeps its value.
  for (const Ref<ZVK_WheelCollider>& w : v->AllWheelColliders())
    if (w)
      for (ParticleSystem* p : w->GetComponentsInChildren<ParticleSystem>(true)) d.wheelSmokeColor = p->startColor;
  // Set even if an axle or headlight was missing; those fields then keep what they held, and
  // callers that test the flag do not read again.
  d.initialized = true;
}

void ZVK_Customizer_CustomizationManager::Initialize() {
  // A disabled or inactive manager starts nothing, so initialized() stays as it was.
  if (isActiveAndEnabled()) StartSequence(InitializeDelayed());
}

Sequence ZVK_Customizer_CustomizationManager::InitializeDelayed() {
  // The rest runs at the end of the frame, so code right after Initialize() still sees the earlier
  // values.
  co_await WaitForEndOfFrame();
  // Must come before ApplyAll(), or the defaults would pick up customised values. The flag keeps a
  // second initialisation from replacing them.
  if (!customizationDataDefault.initialized) ReadVehicle(customizationDataDefault);
  ZVK_Customizer* c = ModApplier();
  if (!c) co_return;
  // Has to be set before the next line, so that customizationData() returns the loadout's record
  // and not own_.
  sharedWith_ = c;
  ZVK_CustomizationData& data = customizationData();
  // A record not filled yet takes the vehicle's current values first; otherwise ApplyAll() would
  // push its unset fields onto the vehicle.
  if (!data.initialized) ReadVehicle(data);
  // Applying the stored settings changes nothing worth saving: a vehicle that was never
  // customised leaves no key in the store.
  quiet_ = true;
  ApplyAll(data);
  quiet_ = false;
  initializedOnce_ = true;
}

// Goes through the public setters, so their limits hold for stored values too: a stored distance
// of 0 reaches the wheels as 0.05. The spring force and damper calls do not undo each other, since
// SetSpring() replaces one part and keeps the other.
void ZVK_Customizer_CustomizationManager::ApplyAll(const ZVK_CustomizationData& source) {
  const ZVK_CustomizationData d = source;  // the setters write into the shared record
  SetHeadlightsColor(d.headlightColor);
  SetSmokeColor(d.wheelSmokeColor);
  SetFrontCambers(d.cambersFront);
  SetRearCambers(d.cambersRear);
  SetFrontSuspensionsTargetPos(d.suspensionTargetFront);
  SetRearSuspensionsTargetPos(d.suspensionTargetRear);
  SetFrontSuspensionsDistances(d.suspensionDistanceFront);
  SetRearSuspensionsDistances(d.suspensionDistanceRear);
  SetFrontSuspensionsSpringForce(d.suspensionSpringForceFront);
  SetRearSuspensionsSpringForce(d.suspensionSpringForceRear);
  SetFrontSuspensionsSpringDamper(d.suspensionDamperFront);
  SetRearSuspensionsSpringDamper(d.suspensionDamperRear);
}

void ZVK_Customizer_CustomizationManager::SetSmokeColor(Color color) {
  ZVK_CarControllerV4* v = CarController();
  // With no vehicle or no wheels the colour is dropped and nothing is recorded.
  if (!v || v->AllWheelColliders().empty()) return;
  bool recoloured = false;
  for (const Ref<ZVK_WheelCollider>& w : v->AllWheelColliders()) {
    if (!w) continue;
    for (ParticleSystem* p : w->GetComponentsInChildren<ParticleSystem>(true)) {
      // Only a particle system that is the first child of its parent is recoloured; its later
      // siblings keep their colour.
      if (p->transform().GetSiblingIndex() != 0) continue;
      p->startColor = Color(color.r, color.g, color.b, 0.2f);
      recoloured = true;
    }
  }
  // The record holds the alpha that was really applied: (1, 0, 0, 1) is stored with alpha 0.2 if a
  // particle system changed, and with the caller's 1 if none did.
  customizationData().wheelSmokeColor = Color(color.r, color.g, color.b, recoloured ? 0.2f : color.a);
  Record();
}

void ZVK_Customizer_CustomizationManager::SetHeadlightsColor(Color color) {
  if (ZVK_CarControllerV4* v = CarController()) {
    for (const Ref<Component>& c : v->AllLights()) {
      auto* lamp = static_cast<ZVK_Light*>(c.get());
      if (lamp && lamp->lightType == ZVK_Light::LightType::HeadLight && lamp->_light) lamp->_light->color = color;
    }
  }
  // Stored even when there is no vehicle or no matching lamp, so the choice is kept for a later
  // ApplyAll().
  customizationData().headlightColor = color;
  Record();
}

// The camber belongs to the ZVK_WheelCollider component, not to the physics collider. Each side is
// set if present, and the angle is recorded either way, without any limit.
void ZVK_Customizer_CustomizationManager::SetFrontCambers(float angle) {
  if (ZVK_CarControllerV4* v = CarController()) {
    if (v->FrontLeftWheelCollider) v->FrontLeftWheelCollider->camber = angle;
    if (v->FrontRightWheelCollider) v->FrontRightWheelCollider->camber = angle;
  }
  customizationData().cambersFront = angle;
  Record();
}

void ZVK_Customizer_CustomizationManager::SetRearCambers(float angle) {
  if (ZVK_CarControllerV4* v = CarController()) {
    if (v->RearLeftWheelCollider) v->RearLeftWheelCollider->camber = angle;
    if (v->RearRightWheelCollider) v->RearRightWheelCollider->camber = angle;
  }
  customizationData().cambersRear = angle;
  Record();
}

namespace {

void SetTarget(Axle a, float value) {
  for (WheelCollider* w : {a.left, a.right})
    if (w) w->suspensionSpring.targetPosition = 1 - value;
}

void SetDistance(Axle a, float distance) {
  for (WheelCollider* w : {a.left, a.right})
    if (w) w->suspensionDistance = distance;
}

}  // namespace

void ZVK_Customizer_CustomizationManager::SetFrontSuspensionsTargetPos(float value) {
  // Clamped before both uses, so the wheels and the record work from the same number: 1.4 counts
  // as 1 and gives a target of 0.
  value = std::clamp(value, 0.0f, 1.0f);
  if (ZVK_CarControllerV4* v = CarController()) SetTarget(FrontAxle(*v), value);
  customizationData().suspensionTargetFront = value;
  Record();
}

void ZVK_Customizer_CustomizationManager::SetRearSuspensionsTargetPos(float value) {
  value = std::clamp(value, 0.0f, 1.0f);
  if (ZVK_CarControllerV4* v = CarController()) SetTarget(RearAxle(*v), value);
  customizationData().suspensionTargetRear = value;
  Record();
}

// Each call records by itself, so one change here means two Record() calls.
void ZVK_Customizer_CustomizationManager::SetAllSuspensionsTargetPos(float value) {
  SetFrontSuspensionsTargetPos(value);
  SetRearSuspensionsTargetPos(value);
}

void ZVK_Customizer_CustomizationManager::SetFrontSuspensionsDistances(float distance) {
  // Keeps the travel above zero: 0.01 becomes 0.05 while 0.02 passes unchanged. The replaced
  // number is also the one recorded.
  if (distance <= 0.01f) distance = 0.05f;
  if (ZVK_CarControllerV4* v = CarController()) SetDistance(FrontAxle(*v), distance);
  customizationData().suspensionDistanceFront = distance;
  Record();
}

void ZVK_Customizer_CustomizationManager::SetRearSuspensionsDistances(float distance) {
  if (distance <= 0.01f) distance = 0.05f;
  if (ZVK_CarControllerV4* v = CarController()) SetDistance(RearAxle(*v), distance);
  customizationData().suspensionDistanceRear = distance;
  Record();
}

namespace {

/// Both wheels of the axle get the left wheel's spring with one part replaced.
bool SetSpring(Axle a, float value, bool damper) {
  // False tells the setter that nothing changed, so it skips the record as well.
  if (!a.both()) return false;
  // Works on a copy, so the target position and the part not replaced are carried along from the
  // left wheel.
  JointSpring s = a.left->suspensionSpring;
  (damper ? s.damper : s.spring) = value;
  a.left->suspensionSpring = s;
  a.right->suspensionSpring = s;
  return true;
}

}  // namespace

void ZVK_Customizer_CustomizationManager::SetFrontSuspensionsSpringForce(float value) {
  ZVK_CarControllerV4* v = CarController();
  // Unlike the camber and distance setters, this one records only after the wheels took the value;
  // an axle lacking a wheel leaves the record as it was.
  if (!v || !SetSpring(FrontAxle(*v), value, false)) return;
  customizationData().suspensionSpringForceFront = value;
  Record();
}

void ZVK_Customizer_CustomizationManager::SetRearSuspensionsSpringForce(float value) {
  ZVK_CarControllerV4* v = CarController();
  if (!v || !SetSpring(RearAxle(*v), value, false)) return;
  customizationData().suspensionSpringForceRear = value;
  Record();
}

void ZVK_Customizer_CustomizationManager::SetFrontSuspensionsSpringDamper(float value) {
  ZVK_CarControllerV4* v = CarController();
  if (!v || !SetSpring(FrontAxle(*v), value, true)) return;
  customizationData().suspensionDamperFront = value;
  Record();
}

void ZVK_Customizer_CustomizationManager::SetRearSuspensionsSpringDamper(float value) {
  ZVK_CarControllerV4* v = CarController();
  if (!v || !SetSpring(RearAxle(*v), value, true)) return;
  customizationData().suspensionDamperRear = value;
  Record();
}

// Only raises a request flag on the vehicle's damage; with useDamage off nothing happens, and the
// settings record is not involved.
void ZVK_Customizer_CustomizationManager::Repair() {
  ZVK_CarControllerV4* v = CarController();
  if (v && v->useDamage) v->damage.repairNow = true;
}

// Expects customizationDataDefault to have been read by the delayed initialisation. quiet_ is not
// raised here, so the setters record as they do for a user's change.
void ZVK_Customizer_CustomizationManager::Restore() {
  ApplyAll(customizationDataDefault);
  ZVK_Customizer* c = ModApplier();
  if (!c) return;
  sharedWith_ = c;
  ZVK_CustomizationData& data = customizationData();
  // Runs after the defaults are applied, so a record not filled yet takes the restored values.
  if (!data.initialized) ReadVehicle(data);
}

}  // namespace dj
