// Application: services of the running program the game calls — network reachability,
// opening an address in the system browser, and quitting.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/device/NetworkReachability.h"

namespace dj {

class Application {
 public:
  /// Reachability from the machine's interfaces and routes (see ReachabilityProbe), read
  /// afresh on each call (a few small /proc and /sys reads, no traffic), unless overridden.
  static NetworkReachability internetReachability();
  /// Forces the reachability answer (tests, an offline switch); nullopt goes back to probing.
  static void SetInternetReachabilityOverride(std::optional<NetworkReachability> value);

  /// Opens an http or https address in the system browser (see UrlPolicy for the rule).
  /// Any other address is refused with one "[Device]" error line. Returns true when the
  /// launcher accepted the address. Never runs a shell.
  static bool OpenURL(std::string_view url);

  /// Receives an address that passed the check; returns false when it could not be opened.
  using UrlLauncher = std::function<bool(const std::string& url)>;
  /// Replaces the launcher (tests record the addresses); an empty function restores the
  /// default: `xdg-open <url>` through ProcessLauncher. With DJ_HEADLESS=1 in the
  /// environment the default launcher only logs the address, so test runs never open a browser.
  static void SetUrlLauncher(UrlLauncher launcher);

  /// Asks the engine to stop after the current frame (Engine::Quit). No engine: a no-op.
  static void Quit();
};

}  // namespace dj
