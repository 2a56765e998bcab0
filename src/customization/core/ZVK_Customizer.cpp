// ZVK_Customizer: manager lookup, the stored loadout and when it is applied.
#include "customization/core/ZVK_Customizer.h"

#include "customization/appearance/ZVK_Customizer_CustomizationManager.h"
#include "customization/appearance/ZVK_Customizer_DecalManager.h"
#include "customization/appearance/ZVK_Customizer_PaintManager.h"
#include "customization/appearance/ZVK_Customizer_SpoilerManager.h"
#include "customization/appearance/ZVK_Customizer_WheelManager.h"
#include "customization/upgrades/ZVK_Customizer_UpgradeManager.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/data/JsonRecord.h"
#include "platform/data/prefs/Prefs.h"
#include "vehicle/controller/ZVK_CarControllerV4.h"

namespace dj {

// Keeps one loadout in memory and moves it between the preference store and the managers. Load
// only fills the record and Initialize only hands it to the managers, so Load has to come first
// for stored settings to show. Changes travel the other way: a manager applies its change, then
// calls Record, which refreshes the loadout and may save it. Managers and customizer find each
// other lazily through cached references.
DJ_REGISTER(ZVK_Customizer) {
  using C = ZVK_Customizer;
  t.Field("saveFileName", &C::saveFileName);
  t.Field("autoLoadLoadout", &C::autoLoadLoadout);
  t.Field("autoSave", &C::autoSave);
  t.Field("initializeMethod", &C::initializeMethod);
  t.State("loadout", &C::loadout);
  t.Method("Load", &C::Load);
  t.Method("Initialize", &C::Initialize);
  t.Method("Save", &C::Save);
  t.Method("Delete", &C::Delete);
  t.Method("HideAll", &C::HideAll);
  t.Method("ShowAll", &C::ShowAll);
}

DJ_REGISTER(ZVK_Customizer_Part) { t.Field("modApplier", &ZVK_Customizer_Part::modApplier); }

// Only a successful search is remembered. While a manager is missing, each call searches the
// children again, so one added later is still found.
template <class T> T* ZVK_Customizer::Find(Ref<T>& cache) {
  if (T* live = cache.get()) return live;
  cache = gameObject()->GetComponentInChildren<T>(true);
  return cache.get();
}

ZVK_Customizer_PaintManager* ZVK_Customizer::PaintManager() { return Find(_paintManager); }
ZVK_Customizer_WheelManager* ZVK_Customizer::WheelManager() { return Find(_wheelManager); }
ZVK_Customizer_UpgradeManager* ZVK_Customizer::UpgradeManager() { return Find(_upgradeManager); }
ZVK_Customizer_SpoilerManager* ZVK_Customizer::SpoilerManager() { return Find(_spoilerManager); }
ZVK_Customizer_SirenManager* ZVK_Customizer::SirenManager() { return Find(_sirenManager); }
ZVK_Customizer_CustomizationManager* ZVK_Customizer::CustomizationManager() { return Find(_customizationManager); }
ZVK_Customizer_DecalManager* ZVK_Customizer::DecalManager() { return Find(_decalManager); }
ZVK_Customizer_NeonManager* ZVK_Customizer::NeonManager() { return Find(_neonManager); }

void ZVK_Customizer::Awake() {
  if (saveFileName.empty()) {
    // A customizer added without a key saves under its vehicle's name.
    ZVK_CarControllerV4* vehicle = CarController();
    saveFileName = vehicle ? vehicle->gameObject()->name() : gameObject()->name();
  }
  // The key is settled above this return, so Save and Delete have a name to work with even when
  // the method is None.
  if (initializeMethod == InitializeMethod::None) return;
  // Loading happens here even when applying is left to OnEnable, Start or the physics step, so the
  // loadout is already filled when Initialize runs.
  if (autoLoadLoadout) Load();
  if (initializeMethod == InitializeMethod::Awake) Initialize();
}

void ZVK_Customizer::OnEnable() {
  // Each enabling applies the loadout held in memory again; the store is not read a second time.
  if (initializeMethod == InitializeMethod::OnEnable) Initialize();
}

void ZVK_Customizer::Start() {
  if (initializeMethod == InitializeMethod::Start) Initialize();
  else if (initializeMethod == InitializeMethod::DelayedWithFixedUpdate) StartSequence(InitializeAfterPhysicsStep());
}

Sequence ZVK_Customizer::InitializeAfterPhysicsStep() {
  co_await WaitForFixedUpdate();
  Initialize();
}

void ZVK_Customizer::Load() {
  // A vehicle with nothing stored keeps the loadout it already has, such as one set up on the
  // component.
  if (!Prefs::HasKey(saveFileName)) return;
  // Read into a fresh record, so keys an older text lacks take the defaults; a text that
  // does not parse leaves the current loadout as it is.
  ZVK_Customizer_Loadout read;
  if (Status s = JsonRecord::FromJson(read, Prefs::GetString(saveFileName)); !s) {
    Log::Warning("Customization", "Stored loadout '" + saveFileName + "' is not a valid loadout (" + s.error() +
                                      "); keeping the current one");
    return;
  }
  // Replaces the whole record, so unsaved changes in the old one are lost. The vehicle looks the
  // same until Initialize runs.
  loadout = read;
}

void ZVK_Customizer::Initialize() {
  // Paint goes before spoilers: its own call into the spoiler manager has no effect while
  // spoilerIndex is still -1, and the spoiler manager paints for itself once it has taken its
  // index from the loadout.
  if (auto* m = PaintManager()) m->Initialize();
  if (auto* m = WheelManager()) m->Initialize();
  if (auto* m = UpgradeManager()) m->Initialize();
  if (auto* m = SpoilerManager()) m->Initialize();
  if (auto* m = SirenManager()) m->Initialize();
  if (auto* m = CustomizationManager()) m->Initialize();
  if (auto* m = DecalManager()) m->Initialize();
  if (auto* m = NeonManager()) m->Initialize();
}

// Writes only what the loadout holds. Changes made through the WithoutSave methods of the paint,
// wheel, spoiler and siren managers never reached it and are not stored.
void ZVK_Customizer::Save() { Prefs::SetString(saveFileName, JsonRecord::ToJson(loadout)); }

void ZVK_Customizer::Delete() {
  Prefs::DeleteKey(saveFileName);
  // Reset before the managers are restored, because the paint manager's Restore reads its colour
  // field back from the loadout.
  loadout = ZVK_Customizer_Loadout();
  if (auto* m = PaintManager()) m->Restore();
  if (auto* m = WheelManager()) m->Restore();
  if (auto* m = UpgradeManager()) m->Restore();
  if (auto* m = SpoilerManager()) m->Restore();
  if (auto* m = SirenManager()) m->Restore();
  if (auto* m = CustomizationManager()) m->Restore();
  if (auto* m = DecalManager()) m->Restore();
  if (auto* m = NeonManager()) m->Restore();
}

// Paint, wheels, upgrades and suspension are left alone. The spoiler and siren managers keep their
// chosen index and only deactivate objects they have already gathered, so calling this before
// Initialize may hide nothing.
void ZVK_Customizer::HideAll() {
  if (auto* m = SpoilerManager()) m->DisableAll();
  if (auto* m = SirenManager()) m->DisableAll();
  if (auto* m = DecalManager()) m->DisableAll();
  if (auto* m = NeonManager()) m->DisableAll();
}

// Activates all gathered spoilers and sirens, not just the ones the loadout names; Initialize
// returns to the stored choice.
void ZVK_Customizer::ShowAll() {
  if (auto* m = SpoilerManager()) m->EnableAll();
  if (auto* m = SirenManager()) m->EnableAll();
  if (auto* m = DecalManager()) m->EnableAll();
  if (auto* m = NeonManager()) m->EnableAll();
}

ZVK_Customizer* ZVK_Customizer_Part::ModApplier() {
  if (ZVK_Customizer* live = modApplier.get()) return live;
  modApplier = GetComponentInParent<ZVK_Customizer>(true);
  return modApplier.get();
}

// Call this after the change has been applied, since the refresh is given the manager itself as
// its source. Without a customizer the change stays visible on the vehicle but is recorded
// nowhere.
void ZVK_Customizer_Part::Record() {
  ZVK_Customizer* customizer = ModApplier();
  if (!customizer) return;
  customizer->Refresh(this);
  // The hook sits between refresh and save, so whatever an override alters in the loadout is part
  // of the text written below.
  Recorded(*customizer);
  // With autoSave off or quiet_ set, the loadout in memory is still up to date and a later Save
  // stores it. With autoSave on, three changes in a row mean three writes of the full loadout.
  if (customizer->autoSave && !quiet_) customizer->Save();
}

}  // namespace dj
