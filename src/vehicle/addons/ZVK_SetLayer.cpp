// ZVK_SetLayer: layer of an object and its direct children.
#include "vehicle/addons/ZVK_SetLayer.h"

#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"

namespace dj {

// Moves its object, and if asked the direct children, to the layer named in the field each time
// the component is enabled; deeper descendants keep theirs.
DJ_REGISTER(ZVK_SetLayer) {
  t.Field("layer", &ZVK_SetLayer::layer);
  t.Field("setChildren", &ZVK_SetLayer::setChildren);
}

void ZVK_SetLayer::OnEnable() {
  const int index = Layers::NameToLayer(layer);
  // A negative index means the name is unknown; returning here leaves the present layers
  // unchanged.
  if (index < 0) {
    Log::Warning("Vehicle", "ZVK_SetLayer on '" + gameObject()->name() + "': unknown layer '" + layer + "'");
    return;
  }
  gameObject()->SetLayer(index);
  if (!setChildren) return;
  Transform& t = transform();
  for (int i = 0; i < t.childCount(); ++i) t.GetChild(i)->gameObject()->SetLayer(index);
}

}  // namespace dj
