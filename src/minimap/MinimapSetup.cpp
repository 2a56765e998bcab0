/*
 * Fills the empty place references of the minimap components below this object by searching the
 * loaded scenes, and hides the icons that still have no place. References already set in the scene
 * are left alone. Start does the icons first and then, if asked, works out the centerPosition that
 * MinimapToggle uses for its large view. The panel itself is not moved here; the value takes
 * effect at the next SetToCenter.
 */
#include "minimap/MinimapSetup.h"

#include "minimap/MinimapToggle.h"
#include "minimap/MinimapUIController.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace dj {

DJ_REGISTER(MinimapSetup) {
  t.Field("finishName", &MinimapSetup::finishName);
  t.Field("placeNames", &MinimapSetup::placeNames);
  t.Field("centreOnCanvas", &MinimapSetup::centreOnCanvas);
}

namespace {

// Tests the object before its children and returns the first match. An inactive object ends the
// search of its whole branch.
SceneObject* FindBelow(Transform& t, const std::string& name) {
  SceneObject* o = t.gameObject();
  if (!o->activeInHierarchy()) return nullptr;
  if (o->name() == name) return o;
  for (Transform* c : t.children())
    if (SceneObject* hit = FindBelow(*c, name)) return hit;
  return nullptr;
}

// A given name is final: if no object has it, the result is null and the FinishTrigger is not
// tried. The type is looked up by its name at run time, and an unknown type also gives null.
SceneObject* FinishOfLevel(const std::string& name) {
  if (!name.empty()) return MinimapSetup::FindByName(name);
  const TypeInfo* trigger = TypeInfo::Find("FinishTrigger");
  Component* c = trigger ? Engine::Get().FindObjectOfType(*trigger) : nullptr;
  return c ? c->gameObject() : nullptr;
}

void Hide(RectTransform* icon) {
  if (icon) icon->gameObject()->SetActive(false);
}

}  // namespace

SceneObject* MinimapSetup::FindByName(const std::string& name) {
  if (name.empty()) return nullptr;
  if (SceneObject* o = Engine::Get().Find(name)) return o;
  // The engine's own lookup comes first; this walk over every loaded scene is the fallback and
  // compares plain object names.
  for (Scene* s : Engine::Get().loadedScenes())
    for (SceneObject* root : s->rootObjects())
      if (SceneObject* hit = FindBelow(root->transform(), name)) return hit;
  return nullptr;
}

void MinimapSetup::Start() {
  SceneObject* finish = nullptr;
  // Remembers that the search was made, even if it found nothing, so a level without a finish is
  // searched once and not again for each component.
  bool finishLooked = false;
  auto levelFinish = [&] {
    if (!finishLooked) finish = FinishOfLevel(finishName);
    finishLooked = true;
    return finish;
  };
  for (MinimapUIController* ui : GetComponentsInChildren<MinimapUIController>(true)) {
    if (!ui->finishPoint) ui->finishPoint = levelFinish();
    if (!ui->finishPoint) Hide(ui->finishIcon.get());
    for (size_t i = 0; i < ui->otherPoints.size(); ++i) {
      auto& p = ui->otherPoints[i];
      // Points beyond the end of placeNames get no search; if their worldTarget is empty, their
      // icon is hidden below.
      if (!p.worldTarget && i < placeNames.size()) p.worldTarget = FindByName(placeNames[i]);
      if (!p.worldTarget) Hide(p.iconUI.get());
    }
  }
  for (MinimapFinishIndicator* f : GetComponentsInChildren<MinimapFinishIndicator>(true)) {
    if (!f->finishPoint) f->finishPoint = levelFinish();
    if (!f->finishPoint) Hide(f->finishIcon.get());
  }
  if (!centreOnCanvas) return;
  for (MinimapToggle* toggle : GetComponentsInChildren<MinimapToggle>(true)) {
    RectTransform* panel = toggle->minimapPanel.get();
    Transform* parent = panel ? panel->transform().parent() : nullptr;
    auto* parentRect = parent ? parent->gameObject()->GetComponent<RectTransform>() : nullptr;
    Canvas* canvas = panel ? panel->canvas() : nullptr;
    auto* canvasRect = canvas ? canvas->GetComponent<RectTransform>() : nullptr;
    // When the parent is the canvas itself, its centre is already the canvas centre, so the toggle
    // keeps its own centerPosition.
    if (!parentRect || !canvasRect || parentRect == canvasRect) continue;
    // Offset of the canvas centre from the parent's centre, in the parent's units.
    const Vector3 local = parent->InverseTransformPoint(canvasRect->worldCenter());
    const Vector3 parentCentre = parent->InverseTransformPoint(parentRect->worldCenter());
    // SetToCenter measures from the parent's centre, hence the difference: a canvas centre at
    // (300, 200) and a parent centre at (50, -20) give (250, 220).
    toggle->centerPosition = {local.x - parentCentre.x, local.y - parentCentre.y};
  }
}

}  // namespace dj
