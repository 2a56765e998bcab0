// Handheld: vibration forwarded to the installed hook, counted for tests.
#include "platform/device/Handheld.h"

#include <atomic>
#include <mutex>

namespace dj {

namespace {
std::mutex gMutex;
std::function<void()> gHook;
std::atomic<int> gCount{0};
}  // namespace

void Handheld::Vibrate() {
  gCount.fetch_add(1);
  std::function<void()> hook;
  {
    std::lock_guard lock(gMutex);
    hook = gHook;
  }
  if (hook) hook();
}

void Handheld::SetVibrationHook(std::function<void()> hook) {
  std::lock_guard lock(gMutex);
  gHook = std::move(hook);
}

int Handheld::vibrationCount() { return gCount.load(); }
void Handheld::ResetVibrationCount() { gCount.store(0); }

}  // namespace dj
