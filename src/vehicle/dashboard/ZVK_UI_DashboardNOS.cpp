// ZVK_UI_DashboardNOS: hold to press the "NOS" action.
#include "vehicle/dashboard/ZVK_UI_DashboardNOS.h"

#include "platform/core/Reflect.h"
#include "platform/input/InputInjector.h"
#include "platform/ui/Image.h"
#include "vehicle/controller/ZVK_CarControllerV4.h"
#include "vehicle/scene/ZVK_SceneManager.h"

namespace dj {

// Turns holding the button into a held "NOS" action: pointer down sends 1, and pointer up or
// disabling sends 0, with the pressing flag keeping each sent once per press.
DJ_REGISTER(ZVK_UI_DashboardNOS) { t.State("pressing", &ZVK_UI_DashboardNOS::pressing); }

void ZVK_UI_DashboardNOS::OnPointerDown(PointerEventData&) {
  if (pressing) return;
  pressing = true;
  InputInjector::ActionValue("NOS", 1.0f);
}

void ZVK_UI_DashboardNOS::OnPointerUp(PointerEventData&) { Release(); }
// Hiding the button mid-press would otherwise leave the action held at 1.
void ZVK_UI_DashboardNOS::OnDisable() { Release(); }

void ZVK_UI_DashboardNOS::Release() {
  if (!pressing) return;
  pressing = false;
  InputInjector::ActionValue("NOS", 0.0f);
}

void ZVK_UI_DashboardNOS::Update() {
  Image* image = GetComponent<Image>();
  const ZVK_CarControllerV4* v = ZVKSceneManager()->activePlayerVehicle.get();
  if (image) image->color.a = (v && v->useNOS) ? 1.0f : 0.35f;
}

}  // namespace dj
