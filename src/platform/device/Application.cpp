// Application: reachability with a test override, the checked browser launch, quit.
#include "platform/device/Application.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/device/ProcessLauncher.h"
#include "platform/device/ReachabilityProbe.h"
#include "platform/device/UrlPolicy.h"

namespace dj {

namespace {
// Both fields are guarded by the mutex. An unset override means the real probe answers, and an
// empty launcher means DefaultLauncher is used.
struct AppState {
  std::mutex mutex;
  std::optional<NetworkReachability> reachabilityOverride;
  Application::UrlLauncher launcher;
};
AppState& State() {
  static AppState s;
  return s;
}

// Just the exact value "1" counts: with DJ_HEADLESS unset, "0" or "true" the browser is still
// launched.
bool Headless() {
  const char* v = std::getenv("DJ_HEADLESS");
  return v && std::strcmp(v, "1") == 0;
}

bool DefaultLauncher(const std::string& url) {
  if (Headless()) {
    Log::Info("Device", "Headless run: not opening " + url);
    return true;
  }
  // The address is one argv element, so characters such as & or ? need no quoting. Success means
  // xdg-open was started, not that a page appeared.
  Status s = ProcessLauncher::SpawnDetached({"xdg-open", url});
  if (!s) {
    Log::Error("Device", "Failed to open '" + url + "': " + s.error());
    return false;
  }
  return true;
}
}  // namespace

NetworkReachability Application::internetReachability() {
  {
    AppState& s = State();
    std::lock_guard lock(s.mutex);
    // The lock ends with this block, so the file reads of the probe run without holding the mutex.
    if (s.reachabilityOverride) return *s.reachabilityOverride;
  }
  return ReachabilityProbe::Probe("/");
}

void Application::SetInternetReachabilityOverride(std::optional<NetworkReachability> value) {
  AppState& s = State();
  std::lock_guard lock(s.mutex);
  s.reachabilityOverride = value;
}

bool Application::OpenURL(std::string_view url) {
  Status ok = UrlPolicy::Check(url);
  if (!ok) {
    // The address may hold control characters: log only a printable form of it.
    std::string shown;
    // The cast matters: with a signed char, UTF-8 bytes would be negative, compare below 0x20 and
    // turn into '?'. The text "a\nb" is logged as "a?b".
    for (char c : url.substr(0, 200)) shown += (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) ? '?' : c;
    Log::Error("Device", "Refused to open address '" + shown + "': " + ok.error());
    return false;
  }
  UrlLauncher launcher;
  {
    AppState& s = State();
    std::lock_guard lock(s.mutex);
    // Copied under the lock but called after it, so a launcher can itself call SetUrlLauncher
    // without deadlock.
    launcher = s.launcher;
  }
  const std::string address(url);
  return launcher ? launcher(address) : DefaultLauncher(address);
}

void Application::SetUrlLauncher(UrlLauncher launcher) {
  AppState& s = State();
  std::lock_guard lock(s.mutex);
  s.launcher = std::move(launcher);
}

void Application::Quit() {
  if (Engine* e = Engine::Current()) e->Quit();
}

}  // namespace dj
