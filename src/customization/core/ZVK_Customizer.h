// ZVK_Customizer: on a vehicle's root, owns the vehicle's loadout, saves it as JSON text
// under `saveFileName` in the preference store, and drives the eight managers below it
// (paint, wheels, upgrades, spoilers, sirens, suspension and colours, decals, neon).
#pragma once

#include <string>

#include "customization/core/ZVK_Customizer_Loadout.h"
#include "platform/core/EnumNames.h"
#include "platform/core/Handle.h"
#include "vehicle/controller/ZVK_Core.h"

namespace dj {

class ZVK_Customizer_PaintManager;
class ZVK_Customizer_WheelManager;
class ZVK_Customizer_UpgradeManager;
class ZVK_Customizer_SpoilerManager;
class ZVK_Customizer_SirenManager;
class ZVK_Customizer_CustomizationManager;
class ZVK_Customizer_DecalManager;
class ZVK_Customizer_NeonManager;

class ZVK_Customizer : public ZVK_Core {
  DJ_TYPE(ZVK_Customizer, ZVK_Core)
 public:
  /// When the managers apply the loadout: at creation, at every enabling, before the
  /// first frame, one physics step after the first frame, or never by themselves (None
  /// also skips the automatic load).
  enum class InitializeMethod { Awake, OnEnable, Start, DelayedWithFixedUpdate, None };

  /// Store key of the loadout; empty: the vehicle root's object name at creation.
  std::string saveFileName;
  bool autoLoadLoadout = true;
  /// Every manager change saves the loadout at once.
  bool autoSave = true;
  InitializeMethod initializeMethod = InitializeMethod::Start;
  ZVK_Customizer_Loadout loadout;

  // The managers below this object (inactive ones included), found on first use and
  // cached; null when the vehicle has none.
  ZVK_Customizer_PaintManager* PaintManager();
  ZVK_Customizer_WheelManager* WheelManager();
  ZVK_Customizer_UpgradeManager* UpgradeManager();
  ZVK_Customizer_SpoilerManager* SpoilerManager();
  ZVK_Customizer_SirenManager* SirenManager();
  ZVK_Customizer_CustomizationManager* CustomizationManager();
  ZVK_Customizer_DecalManager* DecalManager();
  ZVK_Customizer_NeonManager* NeonManager();

  ZVK_Customizer_Loadout& GetLoadout() { return loadout; }
  /// Reads the stored loadout when the key exists. Text that is not a valid loadout keeps
  /// the current one (one warning naming the key); keys absent from an older text take
  /// the record's defaults. Applies nothing by itself.
  void Load();
  /// Applies the loadout through every present manager (the suspension and colours one
  /// frame-end later).
  void Initialize();
  /// Writes the loadout's JSON text under saveFileName (no flush to disk).
  void Save();
  /// Removes the key, starts a default loadout and restores every manager.
  void Delete();
  /// Copies the part of the vehicle state `component` owns into the loadout.
  void Refresh(Component* component) { loadout.UpdateLoadout(component); }
  /// Hides / shows every optional add-on (spoilers, sirens, decals, neon).
  void HideAll();
  void ShowAll();

  void Awake() override;
  void OnEnable() override;
  void Start() override;

 private:
  Sequence InitializeAfterPhysicsStep();
  template <class T> T* Find(Ref<T>& cache);

  Ref<ZVK_Customizer_PaintManager> _paintManager;
  Ref<ZVK_Customizer_WheelManager> _wheelManager;
  Ref<ZVK_Customizer_UpgradeManager> _upgradeManager;
  Ref<ZVK_Customizer_SpoilerManager> _spoilerManager;
  Ref<ZVK_Customizer_SirenManager> _sirenManager;
  Ref<ZVK_Customizer_CustomizationManager> _customizationManager;
  Ref<ZVK_Customizer_DecalManager> _decalManager;
  Ref<ZVK_Customizer_NeonManager> _neonManager;
};

DJ_ENUM(ZVK_Customizer::InitializeMethod, "Awake", "OnEnable", "Start", "DelayedWithFixedUpdate", "None");

/// The common base of the managers and upgraders: the customizer above them.
class ZVK_Customizer_Part : public ZVK_Core {
  DJ_TYPE(ZVK_Customizer_Part, ZVK_Core)
 public:
  Ref<ZVK_Customizer> modApplier;  ///< cache behind ModApplier()
  /// The nearest customizer up the hierarchy (inactive included), found on first use.
  ZVK_Customizer* ModApplier();

 protected:
  /// Refreshes the loadout with this manager and saves when the customizer's autoSave is on.
  void Record();
  /// After the loadout took this manager's part, before the save.
  virtual void Recorded(ZVK_Customizer&) {}
  /// While set, Record() refreshes the loadout but does not save it (applying what the
  /// loadout already holds must not write it back).
  bool quiet_ = false;
};

}  // namespace dj
