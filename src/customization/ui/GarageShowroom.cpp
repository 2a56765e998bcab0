// GarageShowroom: the spawned vehicle into the showroom, and the reset.
#include "customization/ui/GarageShowroom.h"

#include "customization/api/ZVK_CustomizationDemo.h"
#include "customization/appearance/ZVK_Customizer_SpoilerManager.h"
#include "customization/ui/ZVK_UI_CustomizerButtons.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/ui/Button.h"
#include "vehicle/controller/ZVK_CarControllerV4.h"
#include "vehicle/scene/ZVK_SceneManager.h"

namespace dj {

// Watches the scene manager's active vehicle each frame and passes a newly seen one to the
// customization demo, then sets the two buttons from the current customizer's state. A reset
// rebuilds that customizer's loadout and updates the visible upgrade labels.
DJ_REGISTER(GarageShowroom) {
  t.Field("sirenOffButton", &GarageShowroom::sirenOffButton);
  t.Field("resetButton", &GarageShowroom::resetButton);
  t.Method("ResetLoadout", &GarageShowroom::ResetLoadout);
}

namespace {

bool Customised(const ZVK_Customizer_Loadout& l) {
  return l.HasPaint() || l.spoiler != -1 || l.siren != -1 || l.wheel != -1 || l.neonIndex != -1 ||
         l.decalIndexFront != -1 || l.decalIndexBack != -1 || l.decalIndexLeft != -1 || l.decalIndexRight != -1 ||
         l.engineLevel > 0 || l.handlingLevel > 0 || l.brakeLevel > 0 || l.speedLevel > 0;
}

}  // namespace

void GarageShowroom::Update() {
  ZVK_SceneManager* manager = ZVK_SceneManager::Existing();
  ZVK_CarControllerV4* v = manager ? manager->activePlayerVehicle.get() : nullptr;
  // shown_ holds the last vehicle handed over, so the demo is called once per change of vehicle
  // and not every frame.
  if (v && v != shown_.get()) {
    shown_ = v;
    if (ZVK_CustomizationDemo* demo = ZVK_CustomizationDemo::Instance()) demo->EnableCustomization(v);
  }
  ZVK_Customizer* c = ActiveCustomizer();
  // The checks run left to right, so a missing vehicle, customizer or siren manager just disables
  // the button.
  if (Button* b = sirenOffButton.get()) b->interactable = c && c->SirenManager() && c->SirenManager()->sirenIndex != -1;
  if (Button* b = resetButton.get()) b->interactable = c && Customised(c->GetLoadout());
}

void GarageShowroom::ResetLoadout() {
  ZVK_Customizer* c = ActiveCustomizer();
  if (!c) return;
  c->Delete();
  c->Initialize();
  // Upgrade labels don't poll the manager, so they must be told. Hidden ones are skipped, as they
  // read their level in OnEnable.
  for (ZVK_UI_Upgrade* u : FindObjectsOfType<ZVK_UI_Upgrade>())
    if (u->isActiveAndEnabled()) u->CheckLevel();
}

}  // namespace dj
