// ZVK_CustomizationDemo and ZVK_CustomizationTrigger: into and out of the showroom.
#include "customization/api/ZVK_CustomizationDemo.h"

#include "customization/ui/ZVK_ShowroomCamera.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/physics/Collider.h"
#include "vehicle/controller/ZVK_CarControllerV4.h"
#include "vehicle/dashboard/ZVK_UI_DashboardDisplay.h"
#include "vehicle/scene/ZVK.h"

namespace dj {

// Takes a vehicle into the showroom and back out, swapping cameras, dashboard mode and player
// control together. The trigger finds the demo through Instance and calls EnableCustomization,
// which remembers the vehicle; DisableCustomization needs that memory to undo the swap. The
// trigger keeps its own reference to the vehicle to decide when its visible object may return.
DJ_REGISTER(ZVK_CustomizationDemo) {
  using D = ZVK_CustomizationDemo;
  t.Field("showroomCamera", &D::showroomCamera);
  t.Field("ZVKCamera", &D::ZVKCamera);
  t.Field("ZVKCanvas", &D::ZVKCanvas);
  t.Field("location", &D::location);
  t.Method("DisableCustomization", &D::DisableCustomization);
}

DJ_REGISTER(ZVK_CustomizationTrigger) { t.Field("trigger", &ZVK_CustomizationTrigger::trigger); }

ZVK_CustomizationDemo* ZVK_CustomizationDemo::Instance() {
  static Ref<ZVK_CustomizationDemo> cached;
  // The search runs again whenever the cached reference is empty, for example when the first call
  // found nothing.
  if (!cached) cached = FindObjectOfType<ZVK_CustomizationDemo>(true);
  return cached.get();
}

ZVK_CarControllerV4* ZVK_CustomizationDemo::vehicle() const { return vehicle_.get(); }

void ZVK_CustomizationDemo::SetDisplay(bool customization) {
  // ZVKCanvas is a plain Component reference, so a missing or different component simply leaves
  // the display unchanged.
  if (auto* display = dynamic_cast<ZVK_UI_DashboardDisplay*>(ZVKCanvas.get()))
    display->SetDisplayType(customization ? ZVK_UI_DashboardDisplay::DisplayType::Customization
                                          : ZVK_UI_DashboardDisplay::DisplayType::Full);
}

void ZVK_CustomizationDemo::EnableCustomization(ZVK_CarControllerV4* vehicle) {
  if (!vehicle) return;
  vehicle_ = vehicle;
  if (ZVKCamera) ZVKCamera->gameObject()->SetActive(false);
  if (showroomCamera) {
    showroomCamera->gameObject()->SetActive(true);
    // A target that is already set is kept; the arriving vehicle only fills an empty one.
    if (!showroomCamera->target) showroomCamera->target = vehicle->gameObject();
  }
  SetDisplay(true);
  // Without a location the vehicle is customised where it stands.
  if (SceneObject* at = location.get()) ZVK::Transport(vehicle, at->transform().position(), at->transform().rotation());
  ZVK::SetControl(vehicle, false);
}

void ZVK_CustomizationDemo::DisableCustomization() {
  ZVK_CarControllerV4* v = vehicle_.get();
  // Nothing happens unless a vehicle is being customised, so a second call is harmless. The
  // vehicle stays at the showroom spot; only cameras, display and control go back.
  if (!v) return;
  if (ZVKCamera) ZVKCamera->gameObject()->SetActive(true);
  if (showroomCamera) showroomCamera->gameObject()->SetActive(false);
  SetDisplay(false);
  ZVK::SetControl(v, true);
  vehicle_ = nullptr;
}

void ZVK_CustomizationTrigger::OnTriggerEnter(Collider& other) {
  // The collider that touched the volume may sit on a child object, so the controller is searched
  // for up the hierarchy.
  auto* v = other.gameObject()->GetComponentInParent<ZVK_CarControllerV4>();
  if (!v) return;
  ZVK_CustomizationDemo* demo = ZVK_CustomizationDemo::Instance();
  if (!demo) {
    Log::Error("Customization", "''ZVK_CustomizationDemo'' couldn't found in the scene!");
    return;
  }
  demo->EnableCustomization(v);
  // Hidden until Update sees this vehicle leave; the vehicle is stored even if no trigger object
  // is set.
  if (trigger) trigger->SetActive(false);
  vehicle_ = v;
}

void ZVK_CustomizationTrigger::Update() {
  ZVK_CarControllerV4* v = vehicle_.get();
  if (!v || !trigger || trigger->activeSelf()) return;
  // Measured from this component's object, not from the trigger object. At exactly 20 units the
  // trigger stays hidden; at 20.1 it returns and the vehicle is forgotten.
  if ((v->transform().position() - transform().position()).magnitude() > 20) {
    trigger->SetActive(true);
    vehicle_ = nullptr;
  }
}

}  // namespace dj
