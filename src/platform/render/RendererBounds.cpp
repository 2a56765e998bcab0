// RendererBounds: unions of renderer bounds below an object.
#include "platform/render/RendererBounds.h"

#include "platform/core/SceneObject.h"
#include "platform/render/Renderer.h"

namespace dj {

// The union starts from the first qualifying box, because growing a default-made one would also
// take in that box's own position. Nullopt means that no renderer passed the filters.
std::optional<Bounds> RendererBounds::Enclosing(const SceneObject& object, bool includeInactive, bool includeDisabled) {
  std::optional<Bounds> out;
  for (Renderer* r : object.GetComponentsInChildren<Renderer>(includeInactive)) {
    if (!includeDisabled && !r->enabled()) continue;
    if (!r->hasBounds()) continue;
    Bounds b = r->bounds();
    if (!out) out = b;
    else out->Encapsulate(b);
  }
  return out;
}

float RendererBounds::MaxBoundsExtent(const SceneObject& object, bool includeInactive) {
  // Disabled renderers are left out here, as includeDisabled keeps its default.
  auto b = Enclosing(object, includeInactive);
  return b ? b->maxExtent() : 0.0f;
}

}  // namespace dj
