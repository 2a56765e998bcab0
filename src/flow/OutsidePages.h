// OutsidePages: the addresses of the pages the menus open outside the game — the privacy
// policy and the developer's store page. A settings asset at "Flow/OutsidePages"
// (assets/resources/Flow/OutsidePages.json); both addresses are empty until set there.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/Asset.h"

namespace dj {

class OutsidePages : public Asset {
  DJ_TYPE(OutsidePages, Asset)
 public:
  static constexpr const char* kPath = "Flow/OutsidePages";

  std::string privacyPolicyUrl;  ///< http or https address; empty: the button does nothing
  std::string storePageUrl;      ///< http or https address of the developer's store page

  /// The asset at kPath, or a default one (empty addresses) when there is none.
  static OutsidePages& Get();
  /// Hands `url` to the system browser through the device service (http and https only,
  /// never a shell). An empty address logs one "[Flow]" warning naming `what`; a refused
  /// one is logged by the device service. True when the browser accepted it.
  static bool Open(std::string_view url, std::string_view what);
};

}  // namespace dj
