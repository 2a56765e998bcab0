// OutsidePages: settings asset with the outside addresses and the checked opener.
#include "flow/OutsidePages.h"

#include <memory>

#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/device/Application.h"

namespace dj {

DJ_REGISTER(OutsidePages) {
  t.Field("privacyPolicyUrl", &OutsidePages::privacyPolicyUrl);
  t.Field("storePageUrl", &OutsidePages::storePageUrl);
}

OutsidePages& OutsidePages::Get() {
  if (auto* pages = Resources::Load<OutsidePages>(kPath)) return *pages;
  // No settings file: the addresses stay empty. Registered so later calls find it.
  return *static_cast<OutsidePages*>(Resources::Add(kPath, std::make_unique<OutsidePages>()));
}

bool OutsidePages::Open(std::string_view url, std::string_view what) {
  if (url.empty()) {
    Log::Warning("Flow", "No address set for the " + std::string(what) + " (" + kPath + ")");
    return false;
  }
  return Application::OpenURL(url);
}

}  // namespace dj
