// Paint: the painters' instance copies of the body material, the manager's paint, spoiler
// repaint and restore.
#include "customization/appearance/ZVK_Customizer_PaintManager.h"

#include "customization/appearance/ZVK_Customizer_SpoilerManager.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "vehicle/controller/ZVK_CarControllerV4.h"

namespace dj {

DJ_REGISTER(ZVK_Customizer_Paint) {
  using P = ZVK_Customizer_Paint;
  t.Field("paintManager", &P::paintManager);
  t.Field("paintMaterial", &P::paintMaterial);
  t.Field("id", &P::id);
  t.State("instanceMaterials", &P::instanceMaterials);
}

DJ_REGISTER(ZVK_Customizer_PaintManager) {
  using M = ZVK_Customizer_PaintManager;
  t.Field("paints", &M::paints);
  t.Field("color", &M::color);
  t.State("defaultColors", &M::defaultColors);
  t.Method("Initialize", &M::Initialize);
  t.Method("Restore", &M::Restore);
  t.Method("GetAllPainters", &M::GetAllPainters);
}

void ZVK_Customizer_Paint::Gather() {
  // Rebuilt on every paint, so renderers added since (new wheel models) are picked up and
  // the list never grows past the slots that exist. A slot is ours when it holds the shared
  // body material, a copy we painted before, or a copy another component made of it.
  SceneObject* root = CarController() ? CarController()->gameObject() : gameObject();
  const std::string copyName = paintMaterial->name() + " (Instance)";
  previous_.swap(instanceMaterials);
  instanceMaterials.clear();
  auto ours = [&](const Material* m) {
    if (!m) return false;
    if (m == paintMaterial.get() || m->name() == copyName) return true;
    for (const Ref<Material>& own : previous_)
      if (own.get() == m) return true;
    return false;
  };
  for (MeshRenderer* renderer : root->GetComponentsInChildren<MeshRenderer>(true)) {
    for (size_t i = 0; i < renderer->sharedMaterials.size(); ++i) {
      if (!ours(renderer->sharedMaterials[i].get())) continue;
      // The renderer's own copies (made once per renderer; later calls return the same).
      const std::vector<Material*> copies = renderer->materials();
      instanceMaterials.push_back(copies[i]);
    }
  }
  previous_.clear();
}

void ZVK_Customizer_Paint::UpdatePaint(Color color) {
  if (!paintMaterial) {
    Log::Error("Customization", "Body material is not selected for this painter, disabling this painter!");
    SetEnabled(false);
    return;
  }
  Gather();
  for (const Ref<Material>& m : instanceMaterials)
    if (Material* live = m.get()) live->SetColor(id, color);
}

void ZVK_Customizer_PaintManager::GetAllPainters() {
  paints.clear();
  for (ZVK_Customizer_Paint* p : gameObject()->GetComponentsInChildren<ZVK_Customizer_Paint>(true)) paints.push_back(p);
}

void ZVK_Customizer_PaintManager::Apply(Color c) {
  GetAllPainters();
  if (paints.empty()) return;
  color = c;
  for (const Ref<ZVK_Customizer_Paint>& p : paints)
    if (ZVK_Customizer_Paint* live = p.get()) live->UpdatePaint(c);
  ZVK_Customizer* customizer = ModApplier();
  if (!customizer) return;
  // The spoilers take the paint stored before this call; the paint wrapper repaints them
  // with the new colour right after.
  if (ZVK_Customizer_SpoilerManager* spoilers = customizer->SpoilerManager(); spoilers && customizer->GetLoadout().HasPaint())
    spoilers->Paint(customizer->GetLoadout().paint);
}

void ZVK_Customizer_PaintManager::Paint(Color c) {
  GetAllPainters();
  if (paints.empty()) return;
  Apply(c);
  Record();
}

void ZVK_Customizer_PaintManager::PaintWithoutSave(Color c) { Apply(c); }

void ZVK_Customizer_PaintManager::Initialize() {
  GetAllPainters();
  if (paints.empty()) return;
  ZVK_Customizer* customizer = ModApplier();
  if (!customizer) return;
  // The body's own colours, from the shared materials (never painted).
  defaultColors.clear();
  for (const Ref<ZVK_Customizer_Paint>& p : paints)
    if (p && p->paintMaterial) defaultColors.push_back(p->paintMaterial->GetColor(p->id));
  color = customizer->GetLoadout().paint;
  if (!customizer->GetLoadout().HasPaint()) Restore();
  else Paint(color);
}

void ZVK_Customizer_PaintManager::Restore() {
  if (ZVK_Customizer* customizer = ModApplier()) color = customizer->GetLoadout().paint;
  GetAllPainters();
  for (size_t i = 0; i < defaultColors.size() && i < paints.size(); ++i)
    if (ZVK_Customizer_Paint* p = paints[i].get()) p->UpdatePaint(defaultColors[i]);
}

}  // namespace dj
