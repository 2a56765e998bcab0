// ZVK_Customization_API: the static operations and the per-vehicle handling keys.
#include "customization/api/ZVK_Customization_API.h"

#include <algorithm>
#include <string>

#include "cameras/ZVK_Camera.h"
#include "cameras/ZVK_GetBounds.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/prefs/Prefs.h"
#include "platform/data/prefs/PrefsEncoding.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "vehicle/controller/ZVK_WheelCollider.h"
#include "vehicle/dashboard/ZVK_UI_DashboardDisplay.h"
#include "vehicle/effects/exhaust/ZVK_Exhaust.h"
#include "vehicle/effects/lights/ZVK_Light.h"
#include "vehicle/scene/ZVK_SceneManager.h"

namespace dj {

namespace {

using API = ZVK_Customization_API;
using WheelRef = Ref<ZVK_WheelCollider>;

// The scene manager loads a registered player vehicle's handling settings through this.
[[maybe_unused]] const bool kLoadStatsHooked = [] {
  // Runs during static initialisation, purely for its side effect: the constant gives the lambda a
  // place to execute. The hook passes the vehicle by reference, so LoadStats receives a non-null
  // pointer here.
  ZVK_SceneManager::LoadStatsHook = [](ZVK_CarControllerV4& v) { ZVK_Customization_API::LoadStats(&v); };
  return true;
}();

// Yields null both for an unset wheel and for a wheel without a physics collider, so callers need
// a single test.
WheelCollider* PhysicsOf(const WheelRef& w) { return w ? w->GetWheelCollider() : nullptr; }

template <class F> void ForAxle(const WheelRef& left, const WheelRef& right, F&& f) {
  // A missing wheel is skipped on its own; the other side is still handled.
  for (const WheelRef* w : {&left, &right})
    if (WheelCollider* c = PhysicsOf(*w)) f(*c);
}

bool IsHeadlight(const ZVK_Light& lamp) {
  // High beams count here, so recolouring reaches both kinds of lamp.
  return lamp.lightType == ZVK_Light::LightType::HeadLight || lamp.lightType == ZVK_Light::LightType::HighBeamHeadLight;
}

/// The first active headlight's lamp, or null.
Light* FirstHeadlight(ZVK_CarControllerV4& v) {
  // Only low-beam lamps are considered, and the first one stands for all: SetHeadlightsColor gives
  // low and high beams the same colour.
  for (ZVK_Light* lamp : v.gameObject()->GetComponentsInChildren<ZVK_Light>())
    if (lamp->lightType == ZVK_Light::LightType::HeadLight && lamp->_light) return lamp->_light.get();
  return nullptr;
}

ParticleSystem* RearLeftSmoke(ZVK_CarControllerV4& v) {
  if (!v.RearLeftWheelCollider) return nullptr;
  // Takes the first particle system that is set, skipping empty slots. One is enough as a sample,
  // because SetSmokeColor writes the same red, green and blue to all of them.
  for (const Ref<ParticleSystem>& p : v.RearLeftWheelCollider->allWheelParticles)
    if (p) return p.get();
  return nullptr;
}

// Preferences are keyed by object name, so "Sedan" with "_ABS" gives "Sedan_ABS". Vehicles with
// equal names share their settings, and a renamed vehicle no longer finds its old ones.
std::string Key(ZVK_CarControllerV4& v, const char* suffix) { return v.gameObject()->name() + suffix; }

bool ParseLayout(const std::string& text, ZVK_CarControllerV4::WheelType& out) {
  // Matching is exact and case-sensitive, and out is written only when the result is true.
  if (text == "FWD") out = ZVK_CarControllerV4::WheelType::FWD;
  else if (text == "RWD") out = ZVK_CarControllerV4::WheelType::RWD;
  else if (text == "AWD") out = ZVK_CarControllerV4::WheelType::AWD;
  else return false;  // "BIASED" and anything else keep the layout
  return true;
}

const char* LayoutName(ZVK_CarControllerV4::WheelType t) {
  switch (t) {
    case ZVK_CarControllerV4::WheelType::FWD: return "FWD";
    case ZVK_CarControllerV4::WheelType::RWD: return "RWD";
    case ZVK_CarControllerV4::WheelType::AWD: return "AWD";
    // This text is saved like the others, but ParseLayout rejects it, so loading it leaves the
    // vehicle's current layout alone.
    default: return "BIASED";
  }
}

/// The values of the stats table, in its order, read from a vehicle.
struct Stats {
  // Fields describe an axle rather than a wheel, and the zero or false defaults remain wherever
  // the vehicle has no matching wheel.
  float frontCamber = 0, rearCamber = 0, frontDistance = 0, rearDistance = 0;
  float frontSpring = 0, rearSpring = 0, frontDamper = 0, rearDamper = 0;
  float maxSpeed = 0, maxBrake = 0, maxTorque = 0;
  std::string layout;
  float gearShiftingThreshold = 0, clutchThreshold = 0;
  bool counterSteering = false, abs = false, esp = false, tcs = false, sh = false;
  bool nos = false, turbo = false, exhaustFlame = false, revLimiter = false;

  static Stats Of(ZVK_CarControllerV4& v) {
    Stats s;
    // The left wheel speaks for its axle. Differences on the right side are not captured, and
    // applying the values later gives both sides the same setting.
    if (v.FrontLeftWheelCollider) s.frontCamber = v.FrontLeftWheelCollider->camber;
    if (v.RearLeftWheelCollider) s.rearCamber = v.RearLeftWheelCollider->camber;
    if (WheelCollider* fl = PhysicsOf(v.FrontLeftWheelCollider)) {
      s.frontDistance = fl->suspensionDistance;
      s.frontSpring = fl->suspensionSpring.spring;
      s.frontDamper = fl->suspensionSpring.damper;
    }
    if (WheelCollider* rl = PhysicsOf(v.RearLeftWheelCollider)) {
      s.rearDistance = rl->suspensionDistance;
      s.rearSpring = rl->suspensionSpring.spring;
      s.rearDamper = rl->suspensionSpring.damper;
    }
    s.maxSpeed = v.limitMaxSpeedAt;
    s.maxBrake = v.brakeTorque;
    s.maxTorque = v.maxEngineTorque;
    s.layout = LayoutName(v.wheelTypeChoise);
    s.gearShiftingThreshold = v.gearShiftingThreshold;
    // The clutch threshold of the settings is the controller's clutchInertia; SetClutchThreshold
    // writes the same field.
    s.clutchThreshold = v.clutchInertia;
    s.counterSteering = v.useCounterSteering;
    s.abs = v.ABS;
    s.esp = v.ESP;
    s.tcs = v.TCS;
    s.sh = v.steeringHelper;
    s.nos = v.useNOS;
    s.turbo = v.useTurbo;
    s.exhaustFlame = v.useExhaustFlame;
    s.revLimiter = v.useRevLimiter;
    return s;
  }

  /// Through the setters, in the order LoadStats applies them.
  void ApplyTo(ZVK_CarControllerV4* v) const {
    // Going through the setters means their limits apply to stored values too: a saved top speed
    // of 500 arrives as 400, and a suspension distance of 0 as 0.05. The vehicle must not be null,
    // since two fields below are written directly.
    API::SetFrontCambers(v, frontCamber);
    API::SetRearCambers(v, rearCamber);
    API::SetFrontSuspensionsDistances(v, frontDistance);
    API::SetRearSuspensionsDistances(v, rearDistance);
    API::SetFrontSuspensionsSpringForce(v, frontSpring);
    API::SetRearSuspensionsSpringForce(v, rearSpring);
    API::SetFrontSuspensionsSpringDamper(v, frontDamper);
    API::SetRearSuspensionsSpringDamper(v, rearDamper);
    API::SetMaximumSpeed(v, maxSpeed);
    API::SetMaximumBrake(v, maxBrake);
    API::SetMaximumTorque(v, maxTorque);
    ZVK_CarControllerV4::WheelType type;
    // type has no initial value and is read only after a successful parse; otherwise the
    // drivetrain is untouched.
    if (ParseLayout(layout, type)) API::SetDrivetrainMode(v, type);
    v->gearShiftingThreshold = gearShiftingThreshold;
    v->clutchInertia = clutchThreshold;
    API::SetCounterSteering(v, counterSteering);
    API::SetABS(v, abs);
    API::SetESP(v, esp);
    API::SetTCS(v, tcs);
    API::SetSH(v, sh);
    API::SetNOS(v, nos);
    API::SetTurbo(v, turbo);
    API::SetUseExhaustFlame(v, exhaustFlame);
    API::SetRevLimiter(v, revLimiter);
  }
};

}  // namespace

// Shared guard of the setters: a null vehicle is logged as an error and the caller returns without
// changing anything.
bool API::CheckVehicle(V vehicle) {
  if (vehicle) return true;
  Log::Error("Customization", "Vehicle is missing!");
  return false;
}

// Enters or leaves customisation for a vehicle by toggling its control and, where a scene manager
// exists, the player camera and dashboard. Unlike EnableCustomization in the demo, it does not
// move the vehicle.
void API::SetCustomizationMode(V vehicle, bool state) {
  if (!vehicle) {
    Log::Error("Customization",
               "Player vehicle is not selected for customization! Use ZVK_Customization.SetCustomizationMode(playerVehicle, "
               "true/false); for enabling / disabling customization mode for player vehicle.");
    return;
  }
  // Leaving ends the smoke and flame previews, which could otherwise keep running while driving.
  // Entering does not start them.
  if (!state) {
    SetSmokeParticle(vehicle, false);
    SetExhaustFlame(vehicle, false);
  }
  vehicle->canControl = !state;
  ZVK_SceneManager* manager = ZVK_SceneManager::Instance();
  // Control has already been switched by now, so without a scene manager that part still takes
  // effect.
  if (!manager) return;
  // The camera goes to TPS mode on entering and on leaving alike; only the display depends on
  // state.
  if (auto* camera = dynamic_cast<ZVK_Camera*>(manager->activePlayerCamera.get()))
    camera->cameraMode = ZVK_Camera::CameraMode::TPS;
  if (auto* display = dynamic_cast<ZVK_UI_DashboardDisplay*>(manager->activePlayerCanvas.get()))
    display->SetDisplayType(state ? ZVK_UI_DashboardDisplay::DisplayType::Customization
                                  : ZVK_UI_DashboardDisplay::DisplayType::Full);
}

void API::SetSmokeParticle(V vehicle, bool state) {
  if (CheckVehicle(vehicle)) vehicle->PreviewSmokeParticle(state);
}

void API::SetExhaustFlame(V vehicle, bool state) {
  if (!CheckVehicle(vehicle)) return;
  // Passing true widens the search to inactive exhausts, so a preview flag cannot stay set on a
  // hidden one.
  for (ZVK_Exhaust* e : vehicle->gameObject()->GetComponentsInChildren<ZVK_Exhaust>(true)) e->previewFlames = state;
}

void API::SetSmokeColor(V vehicle, int, Color color) {
  if (!CheckVehicle(vehicle)) return;
  // Only the hue changes: each particle system keeps its own alpha, so the smoke's density is
  // preserved whatever alpha the given colour has.
  for (ZVK_WheelCollider* w : vehicle->gameObject()->GetComponentsInChildren<ZVK_WheelCollider>())
    for (const Ref<ParticleSystem>& p : w->allWheelParticles)
      if (ParticleSystem* ps = p.get()) ps->startColor = Color(color.r, color.g, color.b, ps->startColor.a);
}

void API::SetHeadlightsColor(V vehicle, Color color) {
  if (!CheckVehicle(vehicle)) return;
  // The low beams are switched on as well, so the new colour can be seen. Every caller gets this
  // side effect, including LoadStats and ResetStats.
  vehicle->lowBeamHeadLightsOn = true;
  for (ZVK_Light* lamp : vehicle->gameObject()->GetComponentsInChildren<ZVK_Light>())
    if (IsHeadlight(*lamp) && lamp->_light) lamp->_light->color = color;
}

void API::SetFrontCambers(V vehicle, float angle) {
  if (!CheckVehicle(vehicle)) return;
  // Wheels are matched by identity against the two front references, so the search order of the
  // children does not matter.
  for (ZVK_WheelCollider* w : vehicle->gameObject()->GetComponentsInChildren<ZVK_WheelCollider>())
    if (w == vehicle->FrontLeftWheelCollider.get() || w == vehicle->FrontRightWheelCollider.get()) w->camber = angle;
}

void API::SetRearCambers(V vehicle, float angle) {
  if (!CheckVehicle(vehicle)) return;
  // Everything that is not a front wheel counts as rear, which brings in extra axles too. The
  // spring setters, by contrast, reach only the two main rear wheels.
  for (ZVK_WheelCollider* w : vehicle->gameObject()->GetComponentsInChildren<ZVK_WheelCollider>())
    if (w != vehicle->FrontLeftWheelCollider.get() && w != vehicle->FrontRightWheelCollider.get()) w->camber = angle;
}

// Puts a copy of the given wheel object under each wheel model and hides what was shown there
// before. The model object itself stays active, because the copy is its child.
void API::ChangeWheels(V vehicle, SceneObject* wheel, bool applyRadius) {
  if (!CheckVehicle(vehicle) || !wheel) return;
  // Measured once on the source object, before any copy is made, so all wheels get the same
  // radius.
  const float radius = ZVK_GetBounds::MaxBoundsExtent(wheel);
  for (const WheelRef& w : vehicle->AllWheelColliders()) {
    if (!w || !w->wheelModel) continue;
    SceneObject* model = w->wheelModel.get();
    if (auto* own = model->GetComponent<MeshRenderer>()) own->SetEnabled(false);
    // Copies from an earlier change are children of the model too and are hidden here. This must
    // come before Instantiate, or the new copy would be switched off with them.
    for (Transform* child : model->transform().children()) child->gameObject()->SetActive(false);
    SceneObject* copy = Instantiate(*wheel, model->transform().position(), model->transform().rotation(), &model->transform());
    if (!copy) continue;
    // Wheels at positive local x are mirrored by negating the copy's x scale, so the outer face
    // points outwards on both sides. A scale of (1, 1, 1) becomes (-1, 1, 1).
    if (model->transform().localPosition().x > 0) {
      Vector3 s = copy->transform().localScale();
      s.x = -s.x;
      copy->transform().SetLocalScale(s);
    }
    // Without applyRadius only the look changes, and the physics wheel keeps its size.
    if (applyRadius)
      if (WheelCollider* c = w->GetWheelCollider()) c->radius = radius;
  }
}

void API::SetFrontSuspensionsTargetPos(V vehicle, float value) {
  if (!CheckVehicle(vehicle)) return;
  // The input is inverted and held within 0 to 1: 0.3 gives 0.7, 1.4 gives 0 and -0.2 gives 1. The
  // rear version uses the same formula.
  ForAxle(vehicle->FrontLeftWheelCollider, vehicle->FrontRightWheelCollider,
          [&](WheelCollider& c) { c.suspensionSpring.targetPosition = std::clamp(1 - value, 0.0f, 1.0f); });
}

void API::SetRearSuspensionsTargetPos(V vehicle, float value) {
  if (!CheckVehicle(vehicle)) return;
  ForAxle(vehicle->RearLeftWheelCollider, vehicle->RearRightWheelCollider,
          [&](WheelCollider& c) { c.suspensionSpring.targetPosition = std::clamp(1 - value, 0.0f, 1.0f); });
}

void API::SetAllSuspensionsTargetPos(V vehicle, float value) {
  SetFrontSuspensionsTargetPos(vehicle, value);
  SetRearSuspensionsTargetPos(vehicle, value);
}

void API::SetFrontSuspensionsDistances(V vehicle, float d) {
  if (!CheckVehicle(vehicle)) return;
  // Distances up to 0.01, including zero and negatives, are replaced by 0.05 rather than by the
  // limit itself, so the suspension keeps some travel. 0.02 passes unchanged.
  if (d <= 0.01f) d = 0.05f;
  ForAxle(vehicle->FrontLeftWheelCollider, vehicle->FrontRightWheelCollider, [&](WheelCollider& c) { c.suspensionDistance = d; });
}

void API::SetRearSuspensionsDistances(V vehicle, float d) {
  if (!CheckVehicle(vehicle)) return;
  if (d <= 0.01f) d = 0.05f;
  ForAxle(vehicle->RearLeftWheelCollider, vehicle->RearRightWheelCollider, [&](WheelCollider& c) { c.suspensionDistance = d; });
  // Extra rear wheels take the same distance as the main rear axle.
  for (const WheelRef& w : vehicle->ExtraRearWheelsCollider)
    if (WheelCollider* c = PhysicsOf(w)) c->suspensionDistance = d;
}

namespace {

// Changes one value of an axle's spring, damper or spring force as the flag says, and leaves the
// other alone. The left wheel's whole spring is the template, so the right wheel also takes over
// its remaining values. If the left wheel has spring 35000 and damper 1500, setting damper 2000
// gives both wheels 35000 and 2000.
void SetAxleSpring(const WheelRef& left, const WheelRef& right, float value, bool damper) {
  WheelCollider* l = PhysicsOf(left);
  // Without a left wheel there is no template, so the right wheel is left as it is.
  if (!l) return;
  JointSpring s = l->suspensionSpring;
  (damper ? s.damper : s.spring) = value;
  ForAxle(left, right, [&](WheelCollider& c) { c.suspensionSpring = s; });
}

}  // namespace

void API::SetFrontSuspensionsSpringForce(V vehicle, float v) {
  if (CheckVehicle(vehicle)) SetAxleSpring(vehicle->FrontLeftWheelCollider, vehicle->FrontRightWheelCollider, v, false);
}
void API::SetRearSuspensionsSpringForce(V vehicle, float v) {
  if (CheckVehicle(vehicle)) SetAxleSpring(vehicle->RearLeftWheelCollider, vehicle->RearRightWheelCollider, v, false);
}
void API::SetFrontSuspensionsSpringDamper(V vehicle, float v) {
  if (CheckVehicle(vehicle)) SetAxleSpring(vehicle->FrontLeftWheelCollider, vehicle->FrontRightWheelCollider, v, true);
}
void API::SetRearSuspensionsSpringDamper(V vehicle, float v) {
  if (CheckVehicle(vehicle)) SetAxleSpring(vehicle->RearLeftWheelCollider, vehicle->RearRightWheelCollider, v, true);
}

void API::SetDrivetrainMode(V vehicle, ZVK_CarControllerV4::WheelType mode) {
  if (CheckVehicle(vehicle)) vehicle->wheelTypeChoise = mode;
}
void API::SetGearShiftingThreshold(V vehicle, float v) {
  if (CheckVehicle(vehicle)) vehicle->gearShiftingThreshold = v;
}
void API::SetClutchThreshold(V vehicle, float v) {
  if (CheckVehicle(vehicle)) vehicle->clutchInertia = v;
}
void API::SetCounterSteering(V vehicle, bool s) {
  if (CheckVehicle(vehicle)) vehicle->useCounterSteering = s;
}
void API::SetSteeringLimit(V vehicle, bool s) {
  if (CheckVehicle(vehicle)) vehicle->useSteeringLimiter = s;
}
void API::SetNOS(V vehicle, bool s) {
  if (CheckVehicle(vehicle)) vehicle->useNOS = s;
}
void API::SetTurbo(V vehicle, bool s) {
  if (CheckVehicle(vehicle)) vehicle->useTurbo = s;
}
void API::SetUseExhaustFlame(V vehicle, bool s) {
  if (CheckVehicle(vehicle)) vehicle->useExhaustFlame = s;
}
void API::SetRevLimiter(V vehicle, bool s) {
  if (CheckVehicle(vehicle)) vehicle->useRevLimiter = s;
}
void API::SetESP(V vehicle, bool s) {
  if (CheckVehicle(vehicle)) vehicle->ESP = s;
}
void API::SetABS(V vehicle, bool s) {
  if (CheckVehicle(vehicle)) vehicle->ABS = s;
}
void API::SetTCS(V vehicle, bool s) {
  if (CheckVehicle(vehicle)) vehicle->TCS = s;
}
void API::SetSH(V vehicle, bool s) {
  if (CheckVehicle(vehicle)) vehicle->steeringHelper = s;
}
void API::SetSHStrength(V vehicle, float v) {
  // One value drives both the linear and the angular strength, and the helper is switched on even
  // if SetSH had turned it off.
  if (!CheckVehicle(vehicle)) return;
  vehicle->steerHelperLinearVelStrength = v;
  vehicle->steerHelperAngularVelStrength = v;
  vehicle->steeringHelper = true;
}
void API::SetTransmission(V vehicle, bool automatic) {
  if (CheckVehicle(vehicle)) vehicle->automaticGear = automatic;
}
void API::SetMaximumSpeed(V vehicle, float v) {
  // Limits the value to 10 to 400, so 0 gives 10 and cannot stand for "no limit".
  if (CheckVehicle(vehicle)) vehicle->limitMaxSpeedAt = std::clamp(v, 10.0f, 400.0f);
}
void API::SetMaximumTorque(V vehicle, float v) {
  // The floor of 50 keeps some engine torque; the brake setter below allows 0.
  if (CheckVehicle(vehicle)) vehicle->maxEngineTorque = std::clamp(v, 50.0f, 50000.0f);
}
void API::SetMaximumBrake(V vehicle, float v) {
  if (CheckVehicle(vehicle)) vehicle->brakeTorque = std::clamp(v, 0.0f, 50000.0f);
}
void API::Repair(V vehicle) {
  if (CheckVehicle(vehicle)) vehicle->Repair();
}

// Writes the vehicle's current values to the preferences under its object name. The suffixes have
// to match those in LoadStats exactly, because a key that differs would quietly fall back to the
// vehicle's own value.
void API::SaveStats(V vehicle) {
  if (!CheckVehicle(vehicle)) return;
  ZVK_CarControllerV4& v = *vehicle;
  const Stats s = Stats::Of(v);
  Prefs::SetFloat(Key(v, "_FrontCamber"), s.frontCamber);
  Prefs::SetFloat(Key(v, "_RearCamber"), s.rearCamber);
  Prefs::SetFloat(Key(v, "_FrontSuspensionsDistance"), s.frontDistance);
  Prefs::SetFloat(Key(v, "_RearSuspensionsDistance"), s.rearDistance);
  Prefs::SetFloat(Key(v, "_FrontSuspensionsSpring"), s.frontSpring);
  Prefs::SetFloat(Key(v, "_RearSuspensionsSpring"), s.rearSpring);
  Prefs::SetFloat(Key(v, "_FrontSuspensionsDamper"), s.frontDamper);
  Prefs::SetFloat(Key(v, "_RearSuspensionsDamper"), s.rearDamper);
  Prefs::SetFloat(Key(v, "_MaximumSpeed"), s.maxSpeed);
  Prefs::SetFloat(Key(v, "_MaximumBrake"), s.maxBrake);
  Prefs::SetFloat(Key(v, "_MaximumTorque"), s.maxTorque);
  Prefs::SetString(Key(v, "_DrivetrainMode"), s.layout);
  Prefs::SetFloat(Key(v, "_GearShiftingThreshold"), s.gearShiftingThreshold);
  Prefs::SetFloat(Key(v, "_ClutchingThreshold"), s.clutchThreshold);
  PrefsEncoding::SetBool(Key(v, "_CounterSteering"), s.counterSteering);
  // Colours are not part of Stats. Each is stored only if a lamp or smoke system exists to read it
  // from; otherwise an older stored colour stays.
  if (Light* head = FirstHeadlight(v)) PrefsEncoding::SetColor(Key(v, "_HeadlightsColor"), head->color);
  if (ParticleSystem* smoke = RearLeftSmoke(v)) PrefsEncoding::SetColor(Key(v, "_WheelsSmokeColor"), smoke->startColor);
  PrefsEncoding::SetBool(Key(v, "_ABS"), s.abs);
  PrefsEncoding::SetBool(Key(v, "_ESP"), s.esp);
  PrefsEncoding::SetBool(Key(v, "_TCS"), s.tcs);
  PrefsEncoding::SetBool(Key(v, "_SH"), s.sh);
  // These last four suffixes have no underscore, giving keys such as "SedanNOS". Changing the form
  // would orphan settings already stored.
  PrefsEncoding::SetBool(Key(v, "NOS"), s.nos);
  PrefsEncoding::SetBool(Key(v, "Turbo"), s.turbo);
  PrefsEncoding::SetBool(Key(v, "ExhaustFlame"), s.exhaustFlame);
  PrefsEncoding::SetBool(Key(v, "RevLimiter"), s.revLimiter);
}

// Restores saved handling in three steps: read the vehicle's present values, overlay whatever is
// stored, then apply the whole set through the setters.
void API::LoadStats(V vehicle) {
  if (!CheckVehicle(vehicle)) return;
  ZVK_CarControllerV4& v = *vehicle;
  // The current values serve as fallbacks. If only "_ABS" was saved, the other settings are
  // applied again as they are, although the setters still enforce their limits and even out the
  // two sides of an axle.
  Stats s = Stats::Of(v);
  s.frontCamber = Prefs::GetFloat(Key(v, "_FrontCamber"), s.frontCamber);
  s.rearCamber = Prefs::GetFloat(Key(v, "_RearCamber"), s.rearCamber);
  s.frontDistance = Prefs::GetFloat(Key(v, "_FrontSuspensionsDistance"), s.frontDistance);
  s.rearDistance = Prefs::GetFloat(Key(v, "_RearSuspensionsDistance"), s.rearDistance);
  s.frontSpring = Prefs::GetFloat(Key(v, "_FrontSuspensionsSpring"), s.frontSpring);
  s.rearSpring = Prefs::GetFloat(Key(v, "_RearSuspensionsSpring"), s.rearSpring);
  s.frontDamper = Prefs::GetFloat(Key(v, "_FrontSuspensionsDamper"), s.frontDamper);
  s.rearDamper = Prefs::GetFloat(Key(v, "_RearSuspensionsDamper"), s.rearDamper);
  s.maxSpeed = Prefs::GetFloat(Key(v, "_MaximumSpeed"), s.maxSpeed);
  s.maxBrake = Prefs::GetFloat(Key(v, "_MaximumBrake"), s.maxBrake);
  s.maxTorque = Prefs::GetFloat(Key(v, "_MaximumTorque"), s.maxTorque);
  s.layout = Prefs::GetString(Key(v, "_DrivetrainMode"), s.layout);
  s.gearShiftingThreshold = Prefs::GetFloat(Key(v, "_GearShiftingThreshold"), s.gearShiftingThreshold);
  s.clutchThreshold = Prefs::GetFloat(Key(v, "_ClutchingThreshold"), s.clutchThreshold);
  s.counterSteering = PrefsEncoding::GetBool(Key(v, "_CounterSteering"), s.counterSteering);
  s.abs = PrefsEncoding::GetBool(Key(v, "_ABS"), s.abs);
  s.esp = PrefsEncoding::GetBool(Key(v, "_ESP"), s.esp);
  s.tcs = PrefsEncoding::GetBool(Key(v, "_TCS"), s.tcs);
  s.sh = PrefsEncoding::GetBool(Key(v, "_SH"), s.sh);
  s.nos = PrefsEncoding::GetBool(Key(v, "NOS"), s.nos);
  s.turbo = PrefsEncoding::GetBool(Key(v, "Turbo"), s.turbo);
  s.exhaustFlame = PrefsEncoding::GetBool(Key(v, "ExhaustFlame"), s.exhaustFlame);
  s.revLimiter = PrefsEncoding::GetBool(Key(v, "RevLimiter"), s.revLimiter);
  // Applied even when nothing was stored, as the fallbacks make the set complete.
  s.ApplyTo(vehicle);
  // The key is tested first because the white fallback would otherwise recolour the smoke of a
  // vehicle that has no saved colour.
  if (Prefs::HasKey(Key(v, "_WheelsSmokeColor")))
    SetSmokeColor(vehicle, 0, PrefsEncoding::GetColor(Key(v, "_WheelsSmokeColor"), Color(1, 1, 1, 1)));
  // The test matters here for a second reason: SetHeadlightsColor also turns the low beams on.
  if (Prefs::HasKey(Key(v, "_HeadlightsColor")))
    SetHeadlightsColor(vehicle, PrefsEncoding::GetColor(Key(v, "_HeadlightsColor"), Color(1, 1, 1, 1)));
}

void API::ResetStats(V vehicle, V defaultCar) {
  // A missing vehicle or default returns silently, without the error CheckVehicle would log.
  if (!vehicle || !defaultCar) return;
  // Values are copied from the default car as it is now, so it has to be unmodified to give the
  // original handling. If its layout is neither FWD, RWD nor AWD, the vehicle keeps its own.
  Stats::Of(*defaultCar).ApplyTo(vehicle);
  SetSmokeColor(vehicle, 0, Color(1, 1, 1, 1));
  SetHeadlightsColor(vehicle, Color(1, 1, 1, 1));
  // Saving comes last so that the reset values and white colours overwrite the stored ones;
  // otherwise the next LoadStats would bring the old settings back.
  SaveStats(vehicle);
}

}  // namespace dj
