// Decals at four body locations and the neon under-glow, both through decal projectors.
#include "customization/appearance/ZVK_Customizer_DecalManager.h"

#include "platform/core/Reflect.h"
#include "platform/core/Scene.h"
#include "platform/render/DecalProjector.h"
#include "platform/render/Material.h"

namespace dj {

// Shows materials on the body and below the vehicle by handing them to decal projectors, and
// remembers each choice as an index into the manager's material list. Initialize() copies the
// indices from the loadout, resets the projectors to the null material, then shows the stored
// choices. Upgrade() shows a material, finds its index and calls Record(); UpgradeWithoutSave()
// does the same without recording. An index of -1 means no choice. The decal manager skips
// locations without a decal object, while the neon manager creates its neon when it is missing.
DJ_REGISTER(ZVK_Customizer_Decal) { t.Method("SetDecal", &ZVK_Customizer_Decal::SetDecal); }

DJ_REGISTER(ZVK_Customizer_DecalManager) {
  using M = ZVK_Customizer_DecalManager;
  t.Field("decalFront", &M::decalFront);
  t.Field("decalBack", &M::decalBack);
  t.Field("decalLeft", &M::decalLeft);
  t.Field("decalRight", &M::decalRight);
  t.Field("index_decalFront", &M::index_decalFront);
  t.Field("index_decalBack", &M::index_decalBack);
  t.Field("index_decalLeft", &M::index_decalLeft);
  t.Field("index_decalRight", &M::index_decalRight);
  t.Field("decals", &M::decals);
  t.Field("decal_Null", &M::decal_Null);
  t.Method("Initialize", &M::Initialize);
  t.Method("Restore", &M::Restore);
  t.Method("DisableAll", &M::DisableAll);
  t.Method("EnableAll", &M::EnableAll);
}

DJ_REGISTER(ZVK_Customizer_Neon) { t.Method("SetNeonMaterial", &ZVK_Customizer_Neon::SetNeonMaterial); }

DJ_REGISTER(ZVK_Customizer_NeonManager) {
  using M = ZVK_Customizer_NeonManager;
  t.Field("index", &M::index);
  t.Field("neons", &M::neons);
  t.Field("neon_Null", &M::neon_Null);
  t.Method("Initialize", &M::Initialize);
  t.Method("Upgrade", &M::Upgrade);
  t.Method("Restore", &M::Restore);
  t.Method("DisableAll", &M::DisableAll);
  t.Method("EnableAll", &M::EnableAll);
}

namespace {

/// The projector below `owner` (cached in `cache`) gets `material`; nothing without one.
void SetProjectorMaterial(Component& owner, Ref<DecalProjector>& cache, Material* material) {
  // Searched for again on each call until a projector is found, then reused.
  if (!cache) cache = owner.GetComponentInChildren<DecalProjector>(true);
  if (DecalProjector* p = cache.get()) p->SetSharedMaterial(material);
}

// Runs to the end of the list, so the last duplicate wins: in A, B, A the material A gives 2. A
// null material matches an empty entry.
int HighestIndexOf(const std::vector<Ref<Material>>& list, const Material* material) {
  int found = -1;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == material) found = static_cast<int>(i);
  return found;
}

// An index outside the list, such as -1 or one stored for a longer list, gives null and reads
// nothing.
Material* MaterialAt(const std::vector<Ref<Material>>& list, int index) {
  return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)].get() : nullptr;
}

}  // namespace

void ZVK_Customizer_Decal::SetDecal(Material* material) { SetProjectorMaterial(*this, decalRenderer, material); }

// The numbering must match IndexAt(), because callers use one location number for both the decal
// object and its index.
ZVK_Customizer_Decal* ZVK_Customizer_DecalManager::At(int location) {
  switch (location) {
    case 0: return decalFront.get();
    case 1: return decalBack.get();
    case 2: return decalLeft.get();
    case 3: return decalRight.get();
    default: return nullptr;
  }
}

// Returns a pointer so that UpgradeWithoutSave() can write the index through it; null marks an
// unknown location.
int* ZVK_Customizer_DecalManager::IndexAt(int location) {
  switch (location) {
    case 0: return &index_decalFront;
    case 1: return &index_decalBack;
    case 2: return &index_decalLeft;
    case 3: return &index_decalRight;
    default: return nullptr;
  }
}

// With a null `m` the projectors keep their material, but the objects are still shown or hidden.
void ZVK_Customizer_DecalManager::SetAll(Material* m, bool show) {
  for (int i = 0; i < 4; ++i) {
    ZVK_Customizer_Decal* d = At(i);
    if (!d) continue;
    if (m) d->SetDecal(m);
    d->gameObject()->SetActive(show);
  }
}

void ZVK_Customizer_DecalManager::Initialize() {
  ZVK_Customizer* c = ModApplier();
  if (!c) return;
  const ZVK_Customizer_Loadout& l = c->GetLoadout();
  index_decalFront = l.decalIndexFront;
  index_decalBack = l.decalIndexBack;
  index_decalLeft = l.decalIndexLeft;
  index_decalRight = l.decalIndexRight;
  // Clears first, so a location whose index is -1 ends up hidden even if it showed a decal before.
  SetAll(decal_Null.get(), false);
  // The indices read above stay set even though there is nothing to show.
  if (decals.empty()) return;
  for (int i = 0; i < 4; ++i) {
    const int index = *IndexAt(i);
    ZVK_Customizer_Decal* d = At(i);
    if (index == -1 || !d) continue;
    d->gameObject()->SetActive(true);
    // An index beyond the list passes a null material, and the location is still switched on.
    d->SetDecal(MaterialAt(decals, index));
  }
}

void ZVK_Customizer_DecalManager::UpgradeWithoutSave(int location, Material* material) {
  int* index = IndexAt(location);
  // Stops an unknown location before anything is shown or written.
  if (!index) return;
  // A location without a decal object still has its index updated below; a material that is not in
  // the list is shown but stored as -1.
  if (ZVK_Customizer_Decal* d = At(location)) {
    d->gameObject()->SetActive(true);
    d->SetDecal(material);
  }
  *index = FindMaterialIndex(material);
}

void ZVK_Customizer_DecalManager::Upgrade(int location, Material* material) {
  UpgradeWithoutSave(location, material);
  Record();  // also for a location outside 0..3
}

int ZVK_Customizer_DecalManager::FindMaterialIndex(const Material* material) const {
  // Returns early so that "no material" is always -1, even when `decals` has an empty entry that
  // the search would match.
  if (!material) return -1;
  return HighestIndexOf(decals, material);
}

void ZVK_Customizer_DecalManager::Restore() { SetAll(decal_Null.get(), false); }
// Hides the locations without touching the indices or calling Record().
void ZVK_Customizer_DecalManager::DisableAll() { SetAll(decal_Null.get(), false); }
void ZVK_Customizer_DecalManager::EnableAll() { SetAll(decal_Null.get(), true); }

void ZVK_Customizer_Neon::SetNeonMaterial(Material* material) { SetProjectorMaterial(*this, neonRenderer, material); }

// Does not return null: it reuses the cached neon, then searches the children, and as a last step
// creates one. The other methods can therefore use the result unchecked.
ZVK_Customizer_Neon* ZVK_Customizer_NeonManager::Neon() {
  if (ZVK_Customizer_Neon* live = _neon.get()) return live;
  _neon = gameObject()->GetComponentInChildren<ZVK_Customizer_Neon>(true);
  if (!_neon) {
    SceneObject* child = gameObject()->scene()->CreateObject("Neon", &transform());
    // The zero position and identity rotation place the new neon exactly at this manager's own
    // transform.
    child->transform().SetLocalPosition({0, 0, 0});
    child->transform().SetLocalRotation(Quaternion::identity());
    _neon = child->AddComponent<ZVK_Customizer_Neon>();
  }
  return _neon.get();
}

void ZVK_Customizer_NeonManager::Initialize() {
  ZVK_Customizer* c = ModApplier();
  if (!c) return;
  // Done before the index is checked, so with an index of -1 the neon keeps its active state but
  // shows the null material.
  Neon()->SetNeonMaterial(neon_Null.get());
  index = c->GetLoadout().neonIndex;
  if (index == -1) return;
  Neon()->gameObject()->SetActive(true);
  Neon()->SetNeonMaterial(MaterialAt(neons, index));
}

void ZVK_Customizer_NeonManager::UpgradeWithoutSave(Material* material) {
  Neon()->gameObject()->SetActive(true);
  Neon()->SetNeonMaterial(material);
  // A material missing from `neons` is shown all the same, but its index becomes -1, so the next
  // Initialize() could not bring it back from the index.
  index = FindMaterialIndex(material);
}

void ZVK_Customizer_NeonManager::Upgrade(Material* material) {
  UpgradeWithoutSave(material);
  Record();
}

int ZVK_Customizer_NeonManager::FindMaterialIndex(const Material* material) const {
  // An empty material matches an empty entry here.
  return HighestIndexOf(neons, material);
}

void ZVK_Customizer_NeonManager::Restore() {
  // Without a null material the neon stays as it is, and none is created.
  if (!neon_Null) return;
  DisableAll();
}

void ZVK_Customizer_NeonManager::DisableAll() {
  // Neon() may create the child here just to switch it off. The index is left alone.
  Neon()->SetNeonMaterial(neon_Null.get());
  Neon()->gameObject()->SetActive(false);
}

void ZVK_Customizer_NeonManager::EnableAll() {
  Neon()->SetNeonMaterial(neon_Null.get());
  Neon()->gameObject()->SetActive(true);
}

}  // namespace dj
