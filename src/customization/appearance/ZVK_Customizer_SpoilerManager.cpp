// Spoilers and sirens: which add-on is shown, and the spoilers' paint.
#include "customization/appearance/ZVK_Customizer_SpoilerManager.h"

#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace dj {

// Picks a spoiler and a siren by position in a list gathered from the child objects, hiding the
// whole list before showing the pick. Initialize takes the position from the loadout; Upgrade and
// UpgradeWithoutSave both go through Choose, and only Upgrade goes on to Record. A spoiler gets
// its colour from the manager's Paint or from its own OnEnable. The stored choice is a bare
// position, so reordering the child objects can make a saved number select a different add-on.
DJ_REGISTER(ZVK_Customizer_Spoiler) {
  t.Field("bodyRenderer", &ZVK_Customizer_Spoiler::bodyRenderer);
  t.Field("index", &ZVK_Customizer_Spoiler::index);
}

DJ_REGISTER(ZVK_Customizer_SpoilerManager) {
  using M = ZVK_Customizer_SpoilerManager;
  t.Field("spoilers", &M::spoilers);
  t.Field("spoilerIndex", &M::spoilerIndex);
  t.Field("paintSpoilers", &M::paintSpoilers);
  t.Method("Upgrade", &M::Upgrade);
  t.Method("Initialize", &M::Initialize);
  t.Method("Restore", &M::Restore);
  t.Method("DisableAll", &M::DisableAll);
  t.Method("EnableAll", &M::EnableAll);
}

DJ_REGISTER(ZVK_Customizer_Siren) {}

DJ_REGISTER(ZVK_Customizer_SirenManager) {
  using M = ZVK_Customizer_SirenManager;
  t.Field("sirens", &M::sirens);
  t.Field("sirenIndex", &M::sirenIndex);
  t.Method("Upgrade", &M::Upgrade);
  t.Method("Initialize", &M::Initialize);
  t.Method("Restore", &M::Restore);
  t.Method("DisableAll", &M::DisableAll);
  t.Method("EnableAll", &M::EnableAll);
}

namespace {

template <class T> void SetAddOnsActive(std::vector<Ref<T>>& list, bool show) {
  for (const Ref<T>& item : list)
    if (T* live = item.get()) live->gameObject()->SetActive(show);
}

// Gives null for -1 and for positions past the end: with three entries, 2 is looked up and 3 is
// not. Callers then leave the whole set hidden.
template <class T> T* AddOnAt(std::vector<Ref<T>>& list, int index) {
  return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)].get() : nullptr;
}

}  // namespace

void ZVK_Customizer_Spoiler::OnEnable() {
  if (index == -1) return;
  // Without a loadout paint the spoiler repeats color_, which is the last colour it was given, or
  // mid-grey if there was none.
  if (ZVK_Customizer* c = ModApplier(); c && c->GetLoadout().HasPaint()) color_ = c->GetLoadout().paint;
  UpdatePaint(color_);
}

void ZVK_Customizer_Spoiler::UpdatePaint(Color c) {
  if (index == -1) return;
  // Stored before the renderer check, so a later OnEnable can repeat this colour even when the
  // call paints nothing.
  color_ = c;
  MeshRenderer* renderer = bodyRenderer.get();
  if (!renderer) {
    Log::Error("Customization", "Body renderer of this spoiler is not selected!");
    return;
  }
  const std::vector<Material*> own = renderer->materials();
  // A slot past the end is skipped: index 2 on a renderer with two materials paints nothing.
  if (index < static_cast<int>(own.size()) && own[static_cast<size_t>(index)])
    own[static_cast<size_t>(index)]->SetColor(c);
}

void ZVK_Customizer_SpoilerManager::GetAllSpoilers() {
  spoilers.clear();
  // Inactive objects have to be included because DisableAll deactivates them; otherwise hidden
  // spoilers would drop out and the positions of the rest would shift.
  for (auto* s : gameObject()->GetComponentsInChildren<ZVK_Customizer_Spoiler>(true)) spoilers.push_back(s);
}

void ZVK_Customizer_SpoilerManager::DisableAll() { SetAddOnsActive(spoilers, false); }
// Shows the whole gathered list whatever spoilerIndex says; Initialize or a new choice brings it
// back to one.
void ZVK_Customizer_SpoilerManager::EnableAll() { SetAddOnsActive(spoilers, true); }

void ZVK_Customizer_SpoilerManager::Initialize() {
  GetAllSpoilers();
  if (spoilers.empty()) return;
  // Hiding comes before the customizer lookup, so a vehicle without a customizer ends up with no
  // spoiler shown.
  DisableAll();
  ZVK_Customizer* c = ModApplier();
  if (!c) return;
  spoilerIndex = c->GetLoadout().spoiler;
  if (spoilerIndex == -1) return;
  if (ZVK_Customizer_Spoiler* s = AddOnAt(spoilers, spoilerIndex)) s->gameObject()->SetActive(true);
  if (c->GetLoadout().HasPaint()) Paint(c->GetLoadout().paint);
}

bool ZVK_Customizer_SpoilerManager::Choose(int index) {
  GetAllSpoilers();
  if (spoilers.empty()) return false;
  // Must be set before the Paint call below, which does nothing while spoilerIndex is -1.
  spoilerIndex = index;
  DisableAll();
  if (index == -1) return false;
  ZVK_Customizer_Spoiler* s = AddOnAt(spoilers, index);
  if (s) s->gameObject()->SetActive(true);
  ZVK_Customizer* c = ModApplier();
  if (c && s && c->GetLoadout().HasPaint() && s->bodyRenderer) Paint(c->GetLoadout().paint);
  return true;
}

void ZVK_Customizer_SpoilerManager::Upgrade(int index) {
  // -1 hides every spoiler but keeps the loadout's choice (a reload shows it again).
  if (Choose(index)) Record();
}

void ZVK_Customizer_SpoilerManager::UpgradeWithoutSave(int index) { Choose(index); }

// Paints the hidden spoilers as well as the shown one, so they already carry the colour when
// chosen later.
void ZVK_Customizer_SpoilerManager::Paint(Color c) {
  if (spoilers.empty()) GetAllSpoilers();
  if (spoilers.empty() || spoilerIndex == -1) return;
  for (const Ref<ZVK_Customizer_Spoiler>& s : spoilers)
    if (ZVK_Customizer_Spoiler* live = s.get()) live->UpdatePaint(c);
}

// Does not call Record, so the loadout keeps its spoiler; ZVK_Customizer::Delete resets the
// loadout itself before calling this.
void ZVK_Customizer_SpoilerManager::Restore() {
  GetAllSpoilers();
  spoilerIndex = -1;
  DisableAll();
}

void ZVK_Customizer_SirenManager::GetAllSirens() {
  sirens.clear();
  for (auto* s : gameObject()->GetComponentsInChildren<ZVK_Customizer_Siren>(true)) sirens.push_back(s);
}

void ZVK_Customizer_SirenManager::DisableAll() { SetAddOnsActive(sirens, false); }
void ZVK_Customizer_SirenManager::EnableAll() { SetAddOnsActive(sirens, true); }

void ZVK_Customizer_SirenManager::Initialize() {
  GetAllSirens();
  if (sirens.empty()) return;
  DisableAll();
  ZVK_Customizer* c = ModApplier();
  if (!c) return;
  sirenIndex = c->GetLoadout().siren;
  // A stored -1 finds no entry here, which leaves every siren hidden.
  if (ZVK_Customizer_Siren* s = AddOnAt(sirens, sirenIndex)) s->gameObject()->SetActive(true);
}

// Returns false only when there are no sirens. Unlike the spoilers' Choose, -1 counts as a real
// choice, so Upgrade(-1) stores "no siren".
bool ZVK_Customizer_SirenManager::Choose(int index) {
  GetAllSirens();
  if (sirens.empty()) return false;
  sirenIndex = index;
  DisableAll();
  if (ZVK_Customizer_Siren* s = AddOnAt(sirens, index)) s->gameObject()->SetActive(true);
  return true;
}

void ZVK_Customizer_SirenManager::Upgrade(int index) {
  if (Choose(index)) Record();  // -1 is recorded too
}

void ZVK_Customizer_SirenManager::UpgradeWithoutSave(int index) { Choose(index); }

void ZVK_Customizer_SirenManager::Restore() {
  GetAllSirens();
  sirenIndex = -1;
  DisableAll();
}

}  // namespace dj
