// The customiser screen's buttons.
#include "customization/ui/ZVK_UI_CustomizerButtons.h"

#include <string>

#include "customization/api/ZVK_CustomizationManager.h"
#include "customization/appearance/ZVK_Customizer_DecalManager.h"
#include "customization/upgrades/ZVK_Customizer_UpgradeManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/ui/Text.h"
#include "vehicle/controller/ZVK_CarControllerV4.h"
#include "vehicle/scene/ZVK_SceneManager.h"

namespace dj {

// Turns presses on the customizer screen into changes on the active vehicle. Paint, wheel, spoiler
// and siren buttons go through the scene's customization wrapper, while upgrade, decal and neon
// buttons reach the vehicle's own managers through ActiveCustomizer. The vehicle is looked up
// afresh at each use, so a button follows a change of vehicle. Upgrade buttons also keep a label
// in step with the manager's level.
DJ_REGISTER(ZVK_UI_Color) {
  t.Field("_pickedColor", &ZVK_UI_Color::_pickedColor);
  t.Method("OnClick", &ZVK_UI_Color::OnClick);
}
DJ_REGISTER(ZVK_UI_Wheel) {
  t.Field("wheelIndex", &ZVK_UI_Wheel::wheelIndex);
  t.Method("OnClick", &ZVK_UI_Wheel::OnClick);
}
DJ_REGISTER(ZVK_UI_Spoiler) {
  t.Field("index", &ZVK_UI_Spoiler::index);
  t.Method("Upgrade", &ZVK_UI_Spoiler::Upgrade);
}
DJ_REGISTER(ZVK_UI_Siren) {
  t.Field("index", &ZVK_UI_Siren::index);
  t.Method("Upgrade", &ZVK_UI_Siren::Upgrade);
}
DJ_REGISTER(ZVK_UI_Upgrade) {
  t.Field("upgradeClass", &ZVK_UI_Upgrade::upgradeClass);
  t.Field("levelText", &ZVK_UI_Upgrade::levelText);
  t.Method("OnClick", &ZVK_UI_Upgrade::OnClick);
  t.Method("CheckLevel", &ZVK_UI_Upgrade::CheckLevel);
}
DJ_REGISTER(ZVK_UI_Decal) {
  t.Field("location", &ZVK_UI_Decal::location);
  t.Field("material", &ZVK_UI_Decal::material);
  t.Method("Upgrade", &ZVK_UI_Decal::Upgrade);
  t.Method("SetLocation", &ZVK_UI_Decal::SetLocation);
}
DJ_REGISTER(ZVK_UI_DecalSetLocation) {
  t.Field("location", &ZVK_UI_DecalSetLocation::location);
  t.Method("Upgrade", &ZVK_UI_DecalSetLocation::Upgrade);
  t.Method("SetLocation", &ZVK_UI_DecalSetLocation::SetLocation);
}
DJ_REGISTER(ZVK_UI_Neon) {
  t.Field("material", &ZVK_UI_Neon::material);
  t.Method("Upgrade", &ZVK_UI_Neon::Upgrade);
}

namespace {

constexpr const char* kNoWrapper =
    "You are trying to customize the vehicle, but there is no ''ZVK_CustomizationManager'' in your scene yet.";

ZVK_CarControllerV4* ActivePlayer() {
  ZVK_SceneManager* m = ZVK_SceneManager::Existing();
  // Null covers both a scene without a manager and a manager without an active vehicle; callers
  // treat the two alike.
  return m ? m->activePlayerVehicle.get() : nullptr;
}

/// The scene's wrapper (found, not made), or null after the missing-wrapper message.
ZVK_CustomizationManager* Wrapper() {
  ZVK_CustomizationManager* w = ZVK_CustomizationManager::Existing();
  // The registered instance is tried first, and the scene search runs only if that fails. Since it
  // is repeated on each press, a wrapper added later is still found.
  if (!w) w = FindObjectOfType<ZVK_CustomizationManager>();
  if (!w) Log::Error("Customization", kNoWrapper);
  return w;
}

}  // namespace

// The vehicle hands out its customizer as a plain Component, so the type is checked before the
// cast. A component of another type counts as no customizer and gives null.
ZVK_Customizer* ActiveCustomizer() {
  ZVK_CarControllerV4* v = ActivePlayer();
  Component* c = v ? v->Customizer() : nullptr;
  return c && c->GetType().IsA(ZVK_Customizer::StaticType()) ? static_cast<ZVK_Customizer*>(c) : nullptr;
}

Color ZVK_UI_Color::ColorOf(PickedColor picked) {
  switch (picked) {
    case PickedColor::Orange: return {1, 0.5f, 0, 1.5f};
    case PickedColor::Red: return {1, 0, 0, 1};
    case PickedColor::Green: return {0, 1, 0, 1};
    case PickedColor::Blue: return {0, 0, 1, 1};
    case PickedColor::Black: return {0, 0, 0, 1};
    case PickedColor::White: return {1, 1, 1, 1};
    case PickedColor::Cyan: return {0, 1, 1, 1};
    case PickedColor::Magenta: return {1, 0, 1, 1};
    case PickedColor::Pink: return {1, 0, 0.5f, 1};
  }
  // Reached when the stored value matches no enumerator, as an enum field can hold other numbers.
  // The result is then transparent black.
  return {0, 0, 0, 0};
}

void ZVK_UI_Color::OnClick() {
  if (ZVK_CustomizationManager* w = Wrapper()) w->Paint(ColorOf(_pickedColor));
}

void ZVK_UI_Wheel::OnClick() {
  if (ZVK_CustomizationManager* w = Wrapper()) w->ChangeWheels(wheelIndex);
}

void ZVK_UI_Spoiler::Upgrade() {
  if (ZVK_CustomizationManager* w = Wrapper()) w->Spoiler(index);
}

void ZVK_UI_Siren::Upgrade() {
  if (ZVK_CustomizationManager* w = Wrapper()) w->Siren(index);
}

namespace {

/// The upgrade manager of the active vehicle after the three checks, or null after the
/// failing check's message (and "-" on the label when only the manager is missing).
ZVK_Customizer_UpgradeManager* CheckedUpgrades(Text* label) {
  ZVK_CarControllerV4* v = ActivePlayer();
  if (!v) {
    Log::Error("Customization", "There are no any player controller vehicle in the scene yet.");
    return nullptr;
  }
  // The vehicle is known to exist by now, so null here means that it has no customizer of the
  // expected type, which is what the message reports.
  ZVK_Customizer* c = ActiveCustomizer();
  if (!c) {
    Log::Error("Customization",
               "You are trying to customize the player vehicle, customization is not enabled on this vehicle.");
    return nullptr;
  }
  ZVK_Customizer_UpgradeManager* m = c->UpgradeManager();
  if (!m) {
    Log::Error("Customization", "You are trying to customize the player vehicle, customization is enabled but upgrade "
                                "manager couldn't found on this vehicle.");
    if (label) label->text = "-";
  }
  // Still null when the manager was missing, so callers must test the result before using it.
  return m;
}

// Maps the button's axis to the matching level getter. OnClick uses it for the limit and
// CheckLevel for the label, so both read the same number. A value outside the enumerators gives 0.
int LevelOf(ZVK_Customizer_UpgradeManager& m, ZVK_UI_Upgrade::UpgradeClass axis) {
  switch (axis) {
    case ZVK_UI_Upgrade::UpgradeClass::Engine: return m.EngineLevel();
    case ZVK_UI_Upgrade::UpgradeClass::Handling: return m.HandlingLevel();
    case ZVK_UI_Upgrade::UpgradeClass::Brake: return m.BrakeLevel();
    case ZVK_UI_Upgrade::UpgradeClass::Speed: return m.SpeedLevel();
  }
  return 0;
}

}  // namespace

void ZVK_UI_Upgrade::OnClick() {
  ZVK_Customizer_UpgradeManager* m = CheckedUpgrades(levelText.get());
  if (!m) return;
  // Levels end at 5: at 4 a press still upgrades, at 5 it changes nothing and only the label is
  // refreshed.
  if (LevelOf(*m, upgradeClass) <= 4) {
    switch (upgradeClass) {
      case UpgradeClass::Engine: m->UpgradeEngine(); break;
      case UpgradeClass::Handling: m->UpgradeHandling(); break;
      case UpgradeClass::Brake: m->UpgradeBrake(); break;
      case UpgradeClass::Speed: m->UpgradeSpeed(); break;
    }
  }
  // Reads the level back from the manager instead of adding one to the label, so the text shows
  // what the upgrade really did.
  CheckLevel();
}

void ZVK_UI_Upgrade::CheckLevel() {
  ZVK_Customizer_UpgradeManager* m = CheckedUpgrades(levelText.get());
  // On failure the label is left to CheckedUpgrades, which has already put "-" there if just the
  // manager was missing. levelText is optional, so a button without a label works too.
  if (m && levelText) levelText->text = std::to_string(LevelOf(*m, upgradeClass));
}

void ZVK_UI_Upgrade::OnEnable() {
  // Quietly: the screen may open before the vehicle is spawned; the first press tells.
  if (ActiveCustomizer()) CheckLevel();
}

// Goes straight to the decal manager, without the wrapper. If the vehicle, its customizer or the
// manager is absent, the press does nothing and logs nothing.
void ZVK_UI_Decal::Upgrade() {
  if (ZVK_Customizer* c = ActiveCustomizer())
    if (ZVK_Customizer_DecalManager* m = c->DecalManager()) m->Upgrade(location, material.get());
}

void ZVK_UI_DecalSetLocation::Upgrade() {
  // Applies no decal itself. It gives the found decal buttons this location, so the next press on
  // one of them places its material there, for example on the left side.
  for (ZVK_UI_Decal* d : FindObjectsOfType<ZVK_UI_Decal>(true)) d->location = location;
}

// Same silent path as the decal button: the material is passed on only when the active vehicle has
// a neon manager.
void ZVK_UI_Neon::Upgrade() {
  if (ZVK_Customizer* c = ActiveCustomizer())
    if (ZVK_Customizer_NeonManager* m = c->NeonManager()) m->Upgrade(material.get());
}

}  // namespace dj
