// ZVK_Customizer_WheelManager: the wheel-model swap and the copy of the vehicle's own wheel.
#include "customization/appearance/ZVK_Customizer_WheelManager.h"

#include <string>

#include "cameras/ZVK_GetBounds.h"
#include "customization/appearance/ZVK_ChangableWheels.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/MeshRenderer.h"
#include "vehicle/controller/ZVK_CarControllerV4.h"
#include "vehicle/controller/ZVK_WheelCollider.h"

namespace dj {

DJ_REGISTER(ZVK_Customizer_WheelManager) {
  using M = ZVK_Customizer_WheelManager;
  t.Field("wheelIndex", &M::wheelIndex);
  t.Method("Initialize", &M::Initialize);
  t.Method("UpdateWheel", &M::UpdateWheel);
  t.Method("Restore", &M::Restore);
}

namespace {

constexpr const char* kFitted = "Customizer Wheel";

SceneObject* ListedWheel(int index) {
  const auto& list = ZVK_ChangableWheels::Instance()->wheels;
  return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)].wheel.get() : nullptr;
}

}  // namespace

SceneObject* ZVK_Customizer_WheelManager::DefaultWheelObj() {
  if (SceneObject* live = defaultWheelObj.get()) return live;
  ZVK_CarControllerV4* vehicle = CarController();
  if (!vehicle) return nullptr;
  for (const Ref<ZVK_WheelCollider>& w : vehicle->AllWheelColliders()) {
    ZVK_WheelCollider* wheel = w.get();
    if (!wheel || !wheel->isActiveAndEnabled()) continue;
    if (!wheel->wheelModel) return nullptr;
    SceneObject* copy = Instantiate(*wheel->wheelModel, &transform());
    copy->transform().SetLocalPosition({0, 0, 0});
    copy->transform().SetLocalRotation(Quaternion::identity());
    copy->transform().SetLocalScale({1, 1, 1});
    copy->SetActive(false);
    defaultWheelObj = copy;
    return copy;
  }
  return nullptr;
}

void ZVK_Customizer_WheelManager::ChangeWheels(SceneObject* wheel, bool applyRadius) {
  if (!wheel || !wheel->activeSelf()) return;
  ZVK_CarControllerV4* vehicle = CarController();
  if (!vehicle || vehicle->AllWheelColliders().empty()) return;
  const float radius = ZVK_GetBounds::MaxBoundsExtent(wheel);
  for (const Ref<ZVK_WheelCollider>& w : vehicle->AllWheelColliders()) {
    ZVK_WheelCollider* component = w.get();
    if (!component || !component->wheelModel) continue;
    Transform& model = component->wheelModel->transform();
    // The wheels fitted before go (so changing wheels does not pile up copies); the
    // vehicle's own model is only hidden.
    for (Transform* child : model.children()) {
      if (child->gameObject()->name() == kFitted) Destroy(child->gameObject());
      child->gameObject()->SetActive(false);
    }
    // A wheel that has not made its pivot yet (switched off, as on a display model) draws
    // its mesh on the model object itself.
    if (auto* own = model.gameObject()->GetComponent<MeshRenderer>()) own->SetEnabled(false);
    SceneObject* fitted = Instantiate(*wheel, component->transform().position(), component->transform().rotation(), &model);
    if (!fitted) continue;
    fitted->SetName(kFitted);
    fitted->transform().SetLocalPosition({0, 0, 0});
    fitted->transform().SetLocalRotation(Quaternion::identity());
    fitted->SetActive(true);
    // Every set fits every vehicle: the copy is scaled to the vehicle's own wheel size, so
    // applying the radius keeps the ride height of a bus as of a hatch.
    WheelCollider* collider = component->GetWheelCollider();
    const float scale = collider && radius > 0 ? collider->radius / radius : 1.0f;
    Vector3 s = fitted->transform().localScale() * scale;
    // Right-hand wheels (positive local x) are mirrored so the rim faces outwards.
    if (component->transform().localPosition().x > 0) s.x = -s.x;
    fitted->transform().SetLocalScale(s);
    if (applyRadius && collider && radius > 0) collider->radius = radius * scale;
  }
}

void ZVK_Customizer_WheelManager::Initialize() {
  if (SceneObject* own = DefaultWheelObj()) own->SetActive(false);
  ZVK_Customizer* c = ModApplier();
  if (!c) return;
  wheelIndex = c->GetLoadout().wheel;
  if (wheelIndex == -1) {
    Restore();
    return;
  }
  ChangeWheels(ListedWheel(wheelIndex), true);
}

bool ZVK_Customizer_WheelManager::Fit(int index) {
  wheelIndex = index;
  if (index == -1) return false;
  SceneObject* wheel = ListedWheel(index);
  if (!wheel) {
    Log::Error("Customization", "ZVKP_ChangableWheels doesn't have that wheelIndex numbered " + std::to_string(index));
    return false;
  }
  ChangeWheels(wheel, true);
  return true;
}

void ZVK_Customizer_WheelManager::UpdateWheel(int index) {
  if (Fit(index)) Record();
}

void ZVK_Customizer_WheelManager::UpdateWheelWithoutSave(int index) { Fit(index); }

void ZVK_Customizer_WheelManager::Restore() {
  wheelIndex = 0;
  ZVK_CarControllerV4* vehicle = CarController();
  if (!vehicle) return;
  // A vehicle that never had a set fitted keeps its own wheels as they are (also one whose
  // wheels are switched off, such as the shop's display models).
  bool fitted = false;
  for (const Ref<ZVK_WheelCollider>& w : vehicle->AllWheelColliders())
    fitted = fitted || (w && w->wheelModel && w->wheelModel->transform().Find(kFitted));
  if (!fitted) return;
  SceneObject* own = DefaultWheelObj();
  if (!own) {
    // No copy of the vehicle's wheel: take the fitted sets off and show its own models.
    for (const Ref<ZVK_WheelCollider>& w : vehicle->AllWheelColliders()) {
      if (!w || !w->wheelModel) continue;
      if (auto* r = w->wheelModel->GetComponent<MeshRenderer>()) r->SetEnabled(true);
      for (Transform* child : w->wheelModel->transform().children()) {
        const bool set = child->gameObject()->name() == kFitted;
        if (set) Destroy(child->gameObject());
        child->gameObject()->SetActive(!set);
      }
    }
    return;
  }
  own->SetActive(true);
  for (Transform* child : own->transform().children()) child->gameObject()->SetActive(true);
  ChangeWheels(own, true);
  own->SetActive(false);
}

}  // namespace dj
