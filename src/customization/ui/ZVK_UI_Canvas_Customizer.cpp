// ZVK_UI_Canvas_Customizer: category buttons and panels.
#include "customization/ui/ZVK_UI_Canvas_Customizer.h"

#include "customization/api/ZVK_CustomizationDemo.h"
#include "customization/appearance/ZVK_Customizer_CustomizationManager.h"
#include "customization/appearance/ZVK_Customizer_DecalManager.h"
#include "customization/appearance/ZVK_Customizer_PaintManager.h"
#include "customization/appearance/ZVK_Customizer_SpoilerManager.h"
#include "customization/appearance/ZVK_Customizer_WheelManager.h"
#include "customization/ui/ZVK_ShowroomCamera.h"
#include "customization/ui/ZVK_UI_CustomizerButtons.h"
#include "customization/upgrades/ZVK_Customizer_UpgradeManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "vehicle/controller/ZVK_CarControllerV4.h"
#include "vehicle/scene/ZVK_SceneManager.h"

namespace dj {

// Drives the customizer screen: it enables category buttons according to the managers the active
// vehicle has, switches panels, colours the chosen button and passes camera and exit requests on.
// Update refreshes the enabled states each frame, while the other actions run when called by their
// registered names. Opening a category takes two separate calls, ChooseClass for the panel and
// CheckButtonColors for the highlight, and neither calls the other.
DJ_REGISTER(ZVK_UI_Canvas_Customizer) {
  using C = ZVK_UI_Canvas_Customizer;
  t.Field("colorClass", &C::colorClass);
  t.Field("wheelClass", &C::wheelClass);
  t.Field("modificationClass", &C::modificationClass);
  t.Field("upgradesClass", &C::upgradesClass);
  t.Field("spoilerClass", &C::spoilerClass);
  t.Field("sirenClass", &C::sirenClass);
  t.Field("decalsClass", &C::decalsClass);
  t.Field("neonsClass", &C::neonsClass);
  t.Field("bodyPaintButton", &C::bodyPaintButton);
  t.Field("rimButton", &C::rimButton);
  t.Field("customizationButton", &C::customizationButton);
  t.Field("upgradeButton", &C::upgradeButton);
  t.Field("spoilersButton", &C::spoilersButton);
  t.Field("sirensButton", &C::sirensButton);
  t.Field("decalsButton", &C::decalsButton);
  t.Field("neonsButton", &C::neonsButton);
  t.Method("ChooseClass", &C::ChooseClass);
  t.Method("CheckButtonColors", &C::CheckButtonColors);
  t.Method("ToggleAutoRotation", &C::ToggleAutoRotation);
  t.Method("SetHorizontal", &C::SetHorizontal);
  t.Method("SetVertical", &C::SetVertical);
  t.Method("DisableCustomization", &C::DisableCustomization);
}

// Takes the body paint button's colour as the normal colour for the whole bar. This has to happen
// before CheckButtonColors first tints a button, or green would be remembered as normal. Without
// that button or its image, white stays in use.
void ZVK_UI_Canvas_Customizer::Awake() {
  if (Button* b = bodyPaintButton.get())
    if (Image* image = b->image()) orgButtonColor = image->color;
}

void ZVK_UI_Canvas_Customizer::Update() {
  ZVK_SceneManager* manager = ZVK_SceneManager::Existing();
  currentPlayer = manager ? manager->activePlayerVehicle.get() : nullptr;
  ZVK_Customizer* c = ActiveCustomizer();
  // Pairs a button handle with whether its manager exists. When there is no customizer the left
  // side of each && is false, so the whole bar is disabled and no manager getter is called on
  // null.
  const std::pair<Ref<Button>*, bool> buttons[] = {
      {&upgradeButton, c && c->UpgradeManager()},        {&spoilersButton, c && c->SpoilerManager()},
      {&customizationButton, c && c->CustomizationManager()}, {&sirensButton, c && c->SirenManager()},
      {&rimButton, c && c->WheelManager()},              {&bodyPaintButton, c && c->PaintManager()},
      {&decalsButton, c && c->DecalManager()},           {&neonsButton, c && c->NeonManager()},
  };
  for (auto [button, has] : buttons)
    if (Button* b = button->get()) b->interactable = has;
}

void ZVK_UI_Canvas_Customizer::ChooseClass(SceneObject* panel) {
  // Hiding comes before showing, so a panel that is already open ends up visible again. A null
  // panel simply closes the categories.
  for (Ref<SceneObject>* p : {&colorClass, &wheelClass, &modificationClass, &upgradesClass, &spoilerClass, &sirenClass,
                              &decalsClass, &neonsClass})
    if (SceneObject* o = p->get()) o->SetActive(false);
  if (panel) panel->SetActive(true);
}

void ZVK_UI_Canvas_Customizer::CheckButtonColors(Button* button) {
  // Resets the bar first and tints afterwards; in the other order the chosen button would lose its
  // green. Passing null clears the highlight.
  for (Ref<Button>* b : {&bodyPaintButton, &rimButton, &customizationButton, &upgradeButton, &spoilersButton,
                         &sirensButton, &decalsButton, &neonsButton})
    if (Button* live = b->get())
      if (Image* image = live->image()) image->color = orgButtonColor;
  if (button)
    if (Image* image = button->image()) image->color = Color(0, 1, 0, 1);
}

void ZVK_UI_Canvas_Customizer::ToggleAutoRotation(bool state) {
  if (auto* cam = FindObjectOfType<ZVK_ShowroomCamera>()) cam->orbitingNow = state;
}

void ZVK_UI_Canvas_Customizer::SetHorizontal(float value) {
  // Sets the yaw outright instead of adding to it. The camera picks it up in its next LateUpdate,
  // and while it is orbiting by itself it carries on turning from this value.
  if (auto* cam = FindObjectOfType<ZVK_ShowroomCamera>()) cam->orbitX = value;
}

void ZVK_UI_Canvas_Customizer::SetVertical(float value) {
  // The value isn't limited here. The camera clamps it to its own minY..maxY, so with the defaults
  // of 5 and 35 a value of 50 shows as 35.
  if (auto* cam = FindObjectOfType<ZVK_ShowroomCamera>()) cam->orbitY = value;
}

void ZVK_UI_Canvas_Customizer::DisableCustomization() {
  if (ZVK_CustomizationDemo* demo = ZVK_CustomizationDemo::Instance()) demo->DisableCustomization();
}

}  // namespace dj
