// ZVK_CarControllerV4 authoring tools: Reset (body and curve defaults, a fresh COM),
// CreateWheelColliders (wheel objects from the wheel models) and CheckCOMPosition.
// Used from code and by tools/vehicletool.
#include <optional>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/RendererBounds.h"
#include "vehicle/controller/ZVK_CarControllerV4.h"
#include "vehicle/controller/ZVK_InitialSettings.h"
#include "vehicle/controller/ZVK_Settings.h"
#include "vehicle/controller/ZVK_WheelCollider.h"

namespace dj {

namespace {

/// World bounds of an object's renderers, or of its colliders (wheels excluded) when it
/// has no renderer; nullopt when it has neither.
std::optional<Bounds> ModelBounds(SceneObject& object) {
  if (auto b = RendererBounds::Enclosing(object, true, true)) return b;
  std::optional<Bounds> out;
  for (Collider* c : object.GetComponentsInChildren<Collider>(true)) {
    if (c->GetType().IsA(WheelCollider::StaticType())) continue;
    Bounds b = c->bounds();
    // The first collider sets the box. Growing a default Bounds instead would pull the origin into
    // the result.
    if (!out) out = b;
    else out->Encapsulate(b);
  }
  return out;
}

// Sets the object itself first, then walks down through its children.
void SetLayerRecursively(Transform& t, int layer) {
  t.gameObject()->SetLayer(layer);
  for (Transform* child : t.children()) SetLayerRecursively(*child, layer);
}

/// Keeps the vehicle's rotation at identity for the lifetime of the scope.
struct RotationReset {
  // Bounds are aligned to the world axes, so a turned vehicle would give a box that is too large
  // and does not match its own height and length. At identity, world and vehicle axes agree.
  explicit RotationReset(Transform& t) : transform(t), saved(t.rotation()) { t.SetRotation(Quaternion::identity()); }
  // Runs on early returns too, such as the one in CheckCOMPosition() when no bounds are found.
  // Children placed inside the scope turn back with the vehicle.
  ~RotationReset() { transform.SetRotation(saved); }
  Transform& transform;
  Quaternion saved;
};

}  // namespace

// Brings the vehicle to its default setup. The old wheel objects are removed but not rebuilt here;
// CreateWheelColliders() does that as a separate step.
void ZVK_CarControllerV4::Reset() {
  ZVK_InitialSettings* initial = ZVK_InitialSettings::Instance();
  Rigidbody* body = GetComponent<Rigidbody>();
  if (!body) body = gameObject()->AddComponent<Rigidbody>();
  body->mass = initial->mass;
  body->drag = initial->drag;
  body->angularDrag = initial->angularDrag;
  body->interpolation = initial->interpolation;
  body->collisionDetectionMode = initial->collisionDetectionMode;
  // Points the cached body at the one just set up, which may have been added a moment ago.
  rigid_ = body;
  rigidLooked_ = true;

  // Copy the list first: destroying changes the children.
  std::vector<Transform*> children = transform().children();
  for (Transform* child : children) {
    const std::string& n = child->gameObject()->name();
    // Only direct children with exactly these names are removed, so that the new COM does not end
    // up beside an old one.
    if (n == "COM" || n == "Wheel Colliders") Engine::Get().DestroyImmediate(child->gameObject());
  }
  // The cached list may still refer to wheels under the holder that was just destroyed.
  allWheelColliders_.clear();
  SceneObject* com = gameObject()->scene()->CreateObject("COM", &transform());
  // The new COM starts at the vehicle's origin; CheckCOMPosition() moves it to a place based on
  // the model.
  com->transform().SetLocalPosition(Vector3::zero());
  com->transform().SetLocalRotation(Quaternion::identity());
  com->transform().SetLocalScale(Vector3::one());
  COM = com;

  ReCreateEngineTorqueCurve();
  steerAngleCurve = DefaultSteerAngleCurve();

  const std::string& layerName = Settings()->ZVKLayer;
  if (!layerName.empty()) {
    const int layer = Layers::NameToLayer(layerName);
    // Runs after the COM is created so that it gets the layer too. A negative index means the name
    // is not defined, and the layers then stay unchanged.
    if (layer >= 0) SetLayerRecursively(transform(), layer);
    else Log::Warning("ZVK", "Layer '" + layerName + "' is not defined; " + gameObject()->name() + " keeps its layers.");
  }
}

// Builds one collider object per wheel model under a common holder. The four corner models are
// required, the extra rear ones are optional. An earlier holder is removed by Reset(), not here.
void ZVK_CarControllerV4::CreateWheelColliders() {
  if (!FrontLeftWheelTransform || !FrontRightWheelTransform || !RearLeftWheelTransform || !RearRightWheelTransform) {
    Log::Error("ZVK",
               "You haven't choosen your Wheel Models. Please select all of your Wheel Models before creating Wheel "
               "Colliders. Script needs to know their sizes and positions, aye?");
    return;
  }
  ZVK_InitialSettings* initial = ZVK_InitialSettings::Instance();
  // Must come before the bounds are read and the wheels are placed: at identity, a bounds' y
  // extent is measured along the vehicle's up axis.
  RotationReset keep(transform());
  Scene* scene = gameObject()->scene();
  SceneObject* holder = scene->CreateObject("Wheel Colliders", &transform());
  holder->transform().SetLocalPosition(Vector3::zero());
  holder->transform().SetLocalRotation(Quaternion::identity());
  holder->transform().SetLocalScale(Vector3::one());

  auto make = [&](SceneObject* model) -> ZVK_WheelCollider* {
    // Extra wheel entries may be empty; they yield a null wheel.
    if (!model) return nullptr;
    std::optional<Bounds> bounds = ModelBounds(*model);
    SceneObject* o = scene->CreateObject(model->name(), &holder->transform());
    // Uses the centre of the bounds because a model's pivot need not be at its hub. The rotation
    // is the vehicle's, so the collider's axes do not depend on how the model was authored.
    o->transform().SetPositionAndRotation(bounds ? bounds->center : model->transform().position(), transform().rotation());
    // Without bounds, or with a half height of 0.01 or less, the component keeps its own default
    // radius. A model 0.7 high gets 0.35.
    auto* wc = o->AddComponent<WheelCollider>();
    // Radius: half the model's height (a wheel model stands upright in the vehicle).
    if (bounds && bounds->extents.y > 0.01f) wc->radius = bounds->extents.y;
    wc->suspensionSpring.spring = initial->suspensionSpring;
    wc->suspensionSpring.damper = initial->suspensionDamping;
    // Puts the spring's rest point halfway along the suspension travel.
    wc->suspensionSpring.targetPosition = 0.5f;
    wc->suspensionDistance = initial->suspensionDistance;
    wc->forceAppPointDistance = initial->forceAppPoint;
    wc->mass = 40;
    wc->wheelDampingRate = 1;
    wc->forwardFriction = WheelFrictionCurve{initial->forwardExtremumSlip, initial->forwardExtremumValue,
                                             initial->forwardAsymptoteSlip, initial->forwardAsymptoteValue,
                                             initial->forwardStiffness};
    wc->sidewaysFriction = WheelFrictionCurve{initial->sidewaysExtremumSlip, initial->sidewaysExtremumValue,
                                              initial->sidewaysAsymptoteSlip, initial->sidewaysAsymptoteValue,
                                              initial->sidewaysStiffness};
    auto* wheel = o->AddComponent<ZVK_WheelCollider>();
    wheel->wheelModel = model;
    return wheel;
  };

  FrontLeftWheelCollider = make(FrontLeftWheelTransform.get());
  FrontRightWheelCollider = make(FrontRightWheelTransform.get());
  RearLeftWheelCollider = make(RearLeftWheelTransform.get());
  RearRightWheelCollider = make(RearRightWheelTransform.get());
  // Emptied first so that a second run does not append to the old entries. An empty model still
  // adds a null entry, which keeps the indices in step with ExtraRearWheelsTransform.
  ExtraRearWheelsCollider.clear();
  for (const Ref<SceneObject>& model : ExtraRearWheelsTransform) ExtraRearWheelsCollider.emplace_back(make(model.get()));
  // Drops the cached list, which was built from the wheel references replaced above.
  allWheelColliders_.clear();
}

// Places the COM object from the model's bounds, creating it if needed. An existing COM is moved,
// not replaced.
void ZVK_CarControllerV4::CheckCOMPosition() {
  RotationReset keep(transform());
  std::optional<Bounds> bounds = ModelBounds(*gameObject());
  if (!bounds) {
    Log::Warning("ZVK", gameObject()->name() + " has no renderer or collider to place its COM by.");
    return;
  }
  if (!COM) {
    SceneObject* com = gameObject()->scene()->CreateObject("COM", &transform());
    com->transform().SetLocalRotation(Quaternion::identity());
    COM = com;
  }
  // Extents are half sizes, so this is a fifth of the full height below the centre and slightly
  // forward. A model 1.5 high and 4.2 long has extents of 0.75 and 2.1, which gives 0.3 down and
  // 0.12 forward.
  const Vector3 position = bounds->center - transform().up() * (bounds->extents.y * 2.0f / 5.0f) +
                           transform().forward() * (bounds->extents.z * 2.0f / 35.0f);
  COM->transform().SetPosition(position);
}

}  // namespace dj
