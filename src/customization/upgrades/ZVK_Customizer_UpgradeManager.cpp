// ZVK_Customizer_UpgradeManager: upgraders found or made on demand, step-wise upgrades.
#include "customization/upgrades/ZVK_Customizer_UpgradeManager.h"

#include "platform/core/Reflect.h"
#include "platform/core/Scene.h"

namespace dj {

// Routes the four tuning axes to one upgrader component each, found or created on first use and
// then cached. Setting a level and applying it are separate calls on an upgrader, so each path
// here pairs SetLevel with UpdateStats or Initialize. Step also records the result, while Direct
// leaves the record alone.
DJ_REGISTER(ZVK_Customizer_UpgradeManager) {
  using M = ZVK_Customizer_UpgradeManager;
  t.Method("Initialize", &M::Initialize);
  t.Method("UpgradeEngine", &M::UpgradeEngine);
  t.Method("UpgradeBrake", &M::UpgradeBrake);
  t.Method("UpgradeHandling", &M::UpgradeHandling);
  t.Method("UpgradeSpeed", &M::UpgradeSpeed);
  t.Method("Restore", &M::Restore);
}

// The cache is tried first, then the objects below this one, and only then is a child made. The
// result is therefore not null, which lets callers dereference it without a check.
template <class T> T* ZVK_Customizer_UpgradeManager::Get(Ref<T>& cache, const char* name) {
  if (T* live = cache.get()) return live;
  T* found = gameObject()->GetComponentInChildren<T>(true);
  if (!found) {
    SceneObject* child = gameObject()->scene()->CreateObject(name, &transform());
    child->transform().SetLocalPosition({0, 0, 0});
    child->transform().SetLocalRotation(Quaternion::identity());
    found = child->AddComponent<T>();
  }
  cache = found;
  return found;
}

ZVK_Customizer_Engine* ZVK_Customizer_UpgradeManager::Engine() { return Get(engine, "Engine"); }
ZVK_Customizer_Brake* ZVK_Customizer_UpgradeManager::Brake() { return Get(brake, "Brake"); }
ZVK_Customizer_Handling* ZVK_Customizer_UpgradeManager::Handling() { return Get(handling, "Handling"); }
ZVK_Customizer_Speed* ZVK_Customizer_UpgradeManager::Speed() { return Get(speed, "Speed"); }

void ZVK_Customizer_UpgradeManager::Initialize() {
  ZVK_Customizer* customizer = ModApplier();
  if (!customizer) return;
  const ZVK_Customizer_Loadout& l = customizer->GetLoadout();
  // Building this list calls all four getters, so every upgrader exists before the first level is
  // applied.
  const std::pair<ZVK_Customizer_Upgrader*, int> axes[] = {
      {Engine(), l.engineLevel}, {Brake(), l.brakeLevel}, {Handling(), l.handlingLevel}, {Speed(), l.speedLevel}};
  for (auto [upgrader, level] : axes) {
    upgrader->SetLevel(level);
    upgrader->Initialize();
  }
}

void ZVK_Customizer_UpgradeManager::Step(ZVK_Customizer_Upgrader& upgrader) {
  // Level 4 may still rise to 5. At 5 the return comes before Record, so a refused step records
  // nothing.
  if (upgrader.Level() > 4) return;
  upgrader.SetLevel(upgrader.Level() + 1);
  upgrader.UpdateStats();
  Record();
}

void ZVK_Customizer_UpgradeManager::Direct(ZVK_Customizer_Upgrader& upgrader, int level) {
  if (level > 4) return;
  upgrader.SetLevel(level);
  upgrader.UpdateStats();
}

void ZVK_Customizer_UpgradeManager::Restore() {
  Engine()->Restore();
  Brake()->Restore();
  Handling()->Restore();
  Speed()->Restore();
}

}  // namespace dj
