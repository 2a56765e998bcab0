// ZVK_ChangableWheels: fields and the shared instance.
#include "customization/appearance/ZVK_ChangableWheels.h"

#include "platform/core/Reflect.h"
#include "platform/data/ResourceFiles.h"
#include "vehicle/controller/ZVK_SettingsAsset.h"

namespace dj {

DJ_REGISTER_NESTED_RECORD(ZVK_ChangableWheels, ChangableWheels, "ZVK_ChangableWheels.ChangableWheels") {
  t.Field("wheel", &ZVK_ChangableWheels::ChangableWheels::wheel);
}

DJ_REGISTER(ZVK_ChangableWheels) { t.Field("wheels", &ZVK_ChangableWheels::wheels); }

ZVK_ChangableWheels* ZVK_ChangableWheels::Instance() {
  ZVK_ChangableWheels* asset = ZVK_SettingsAsset<ZVK_ChangableWheels>::Get(kPath);
  // The wheel templates live in an engine's template scene: an asset that outlived its
  // engine (a new game in the same process) has lost them and reads its list again.
  bool stale = false;
  for (const ChangableWheels& w : asset->wheels) stale = stale || !w.wheel;
  if (stale) {
    std::unique_ptr<Asset> fresh = ResourceFiles::Load(kPath);
    if (fresh && fresh->GetType().IsA(StaticType())) asset->wheels = static_cast<ZVK_ChangableWheels&>(*fresh).wheels;
  }
  return asset;
}

}  // namespace dj
