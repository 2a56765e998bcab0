// The layout pass.
#include "platform/ui/UILayout.h"

#include <algorithm>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ILayoutController.h"
#include "platform/ui/RectTransform.h"

namespace dj {

namespace {
void Visit(SceneObject& o) {
  if (!o.activeInHierarchy()) return;
  if (RectTransform* rt = o.GetComponent<RectTransform>()) rt->Reconcile();
  // Controllers may add or remove components (a drop-down's list): copy first.
  ILayoutController* controllers[8];
  int n = 0;
  for (const auto& c : o.components())
    if (c->enabled() && n < 8)
      if (auto* lc = dynamic_cast<ILayoutController*>(c.get())) controllers[n++] = lc;
  std::stable_sort(controllers, controllers + n, [](auto* a, auto* b) { return a->layoutOrder() < b->layoutOrder(); });
  for (int i = 0; i < n; ++i) controllers[i]->UpdateLayout();
  const auto& children = o.transform().children();
  for (size_t i = 0; i < children.size(); ++i) Visit(*children[i]->gameObject());
}
}  // namespace

void UILayout::UpdateAll() {
  // A list kept between frames (main thread only); a layout callback that lays out again
  // gets a list of its own.
  static std::vector<Canvas*> kept;
  static bool busy = false;
  std::vector<Canvas*> own;
  std::vector<Canvas*>& roots = busy ? own : kept;
  const bool outer = !busy;
  busy = true;
  RectTransform::Walk walk;
  roots.clear();
  for (Canvas* c : Canvas::allCanvases())
    if (c->isActiveAndEnabled() && c->isRootCanvas()) roots.push_back(c);
  for (Canvas* c : roots) {
    c->DriveRoot();
    Visit(*c->gameObject());
  }
  if (outer) busy = false;
}

void UILayout::Update(SceneObject& root) { Visit(root); }

}  // namespace dj
