// The loadout records: field declarations (the stored JSON order) and UpdateLoadout.
#include "customization/core/ZVK_Customizer_Loadout.h"

#include "customization/appearance/ZVK_Customizer_CustomizationManager.h"
#include "customization/appearance/ZVK_Customizer_DecalManager.h"
#include "customization/appearance/ZVK_Customizer_PaintManager.h"
#include "customization/appearance/ZVK_Customizer_SpoilerManager.h"
#include "customization/appearance/ZVK_Customizer_WheelManager.h"
#include "customization/upgrades/ZVK_Customizer_UpgradeManager.h"
#include "platform/core/Reflect.h"

namespace dj {

// Lays down the stored shape of the two loadout records and copies live vehicle state into the
// loadout. The registrations pair a key with a member, and their order is the key order of the
// saved JSON; the settings record sits inside the loadout as its last field. UpdateLoadout takes a
// manager component, finds its kind through the runtime type and overwrites just the fields that
// manager owns. The rest of the record keeps its earlier values, so a full picture builds up over
// calls with different managers.
DJ_REGISTER_RECORD(ZVK_CustomizationData) {
  using D = ZVK_CustomizationData;
  t.Field("initialized", &D::initialized);
  t.Field("suspensionDistanceFront", &D::suspensionDistanceFront);
  t.Field("suspensionDistanceRear", &D::suspensionDistanceRear);
  t.Field("suspensionSpringForceFront", &D::suspensionSpringForceFront);
  t.Field("suspensionSpringForceRear", &D::suspensionSpringForceRear);
  t.Field("suspensionDamperFront", &D::suspensionDamperFront);
  t.Field("suspensionDamperRear", &D::suspensionDamperRear);
  t.Field("suspensionTargetFront", &D::suspensionTargetFront);
  t.Field("suspensionTargetRear", &D::suspensionTargetRear);
  t.Field("cambersFront", &D::cambersFront);
  t.Field("cambersRear", &D::cambersRear);
  t.Field("gearShiftingThreshold", &D::gearShiftingThreshold);
  t.Field("clutchThreshold", &D::clutchThreshold);
  t.Field("counterSteering", &D::counterSteering);
  t.Field("steeringLimiter", &D::steeringLimiter);
  t.Field("ABS", &D::ABS);
  t.Field("ESP", &D::ESP);
  t.Field("TCS", &D::TCS);
  t.Field("SH", &D::SH);
  t.Field("NOS", &D::NOS);
  t.Field("revLimiter", &D::revLimiter);
  t.Field("automaticTransmission", &D::automaticTransmission);
  t.Field("headlightColor", &D::headlightColor);
  t.Field("wheelSmokeColor", &D::wheelSmokeColor);
}

DJ_REGISTER_RECORD(ZVK_Customizer_Loadout) {
  using L = ZVK_Customizer_Loadout;
  t.Field("paint", &L::paint);
  t.Field("spoiler", &L::spoiler);
  t.Field("siren", &L::siren);
  t.Field("wheel", &L::wheel);
  t.Field("engineLevel", &L::engineLevel);
  t.Field("handlingLevel", &L::handlingLevel);
  t.Field("brakeLevel", &L::brakeLevel);
  t.Field("speedLevel", &L::speedLevel);
  t.Field("decalIndexFront", &L::decalIndexFront);
  t.Field("decalIndexBack", &L::decalIndexBack);
  t.Field("decalIndexLeft", &L::decalIndexLeft);
  t.Field("decalIndexRight", &L::decalIndexRight);
  t.Field("neonIndex", &L::neonIndex);
  // A nested record rather than a plain value: its own keys come from the registration above, so
  // renaming a key there changes the saved loadout as well.
  t.Field("customizationData", &L::customizationData);
}

// The branches form one if/else chain, so a call copies from at most one manager. A component that
// matches none of them falls through and leaves the record as it was.
void ZVK_Customizer_Loadout::UpdateLoadout(Component* component) {
  if (!component) return;
  const TypeInfo& type = component->GetType();
  // The runtime type test has to come before the static_cast, which does no checking of its own; a
  // cast to the wrong manager would read unrelated memory.
  if (type.IsA(ZVK_Customizer_WheelManager::StaticType())) {
    wheel = static_cast<ZVK_Customizer_WheelManager*>(component)->wheelIndex;
  } else if (type.IsA(ZVK_Customizer_UpgradeManager::StaticType())) {
    auto* m = static_cast<ZVK_Customizer_UpgradeManager*>(component);
    // The four levels are copied together, so raising one of them, say the engine from 2 to 3,
    // also refreshes the other three from the same manager.
    engineLevel = m->EngineLevel();
    brakeLevel = m->BrakeLevel();
    handlingLevel = m->HandlingLevel();
    speedLevel = m->SpeedLevel();
  } else if (type.IsA(ZVK_Customizer_PaintManager::StaticType())) {
    paint = static_cast<ZVK_Customizer_PaintManager*>(component)->color;
  } else if (type.IsA(ZVK_Customizer_SpoilerManager::StaticType())) {
    spoiler = static_cast<ZVK_Customizer_SpoilerManager*>(component)->spoilerIndex;
  } else if (type.IsA(ZVK_Customizer_SirenManager::StaticType())) {
    siren = static_cast<ZVK_Customizer_SirenManager*>(component)->sirenIndex;
  } else if (type.IsA(ZVK_Customizer_CustomizationManager::StaticType())) {
    auto* m = static_cast<ZVK_Customizer_CustomizationManager*>(component);
    ZVK_CustomizationData& data = m->customizationData();
    // The manager returns a reference, which may refer to this very record's customizationData.
    // Comparing addresses skips the copy onto itself in that case.
    if (&data != &customizationData) customizationData = data;
  } else if (type.IsA(ZVK_Customizer_DecalManager::StaticType())) {
    auto* m = static_cast<ZVK_Customizer_DecalManager*>(component);
    decalIndexFront = m->index_decalFront;
    decalIndexBack = m->index_decalBack;
    decalIndexLeft = m->index_decalLeft;
    decalIndexRight = m->index_decalRight;
  } else if (type.IsA(ZVK_Customizer_NeonManager::StaticType())) {
    neonIndex = static_cast<ZVK_Customizer_NeonManager*>(component)->index;
  }
}

}  // namespace dj
