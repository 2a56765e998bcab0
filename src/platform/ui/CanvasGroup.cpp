// Canvas groups combined up the hierarchy.
#include "platform/ui/CanvasGroup.h"

#include "platform/core/Reflect.h"
#include "platform/core/Transform.h"

namespace dj {

// Combined walks from an object up through its parents, multiplying alpha and and-ing both flags
// of each enabled group; a null object yields the defaults.
DJ_REGISTER(CanvasGroup) {
  t.Field("alpha", &CanvasGroup::alpha);
  t.Field("interactable", &CanvasGroup::interactable);
  t.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
  t.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

CanvasGroup::State CanvasGroup::Combined(const SceneObject* object) {
  State s;
  for (const Transform* t = object ? &object->transform() : nullptr; t; t = t->parent()) {
    bool stop = false;
    for (const auto& c : t->gameObject()->components())
      if (c->enabled() && c->GetType().IsA(CanvasGroup::StaticType())) {
        auto* g = static_cast<const CanvasGroup*>(c.get());
        s.alpha *= g->alpha;
        s.interactable = s.interactable && g->interactable;
        s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
        stop = stop || g->ignoreParentGroups;
      }
    // Tested after the whole object, so the group that asks to stop still counts: 0.5 under a 0.8
    // parent gives 0.5 instead of 0.4.
    if (stop) break;
  }
  return s;
}

}  // namespace dj
