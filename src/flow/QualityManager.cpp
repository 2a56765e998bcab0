// QualityManager: device classes and the quality switch.
#include "flow/QualityManager.h"

#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/device/DeviceInfo.h"
#include "platform/render/QualitySettings.h"
#include "platform/ui/Button.h"

namespace dj {

// Sorts the device into classes by fixed thresholds, once at start, to decide which buttons react.
// Switching the level is separate: it goes to the engine's settings and reports what they hold
// afterwards.
DJ_REGISTER(QualityManager) {
  t.Field("lowButton", &QualityManager::lowButton);
  t.Field("normalButton", &QualityManager::normalButton);
  t.Field("highButton", &QualityManager::highButton);
  t.Field("ultraButton", &QualityManager::ultraButton);
  t.Method("SetQuality", &QualityManager::SetQuality);
}

bool QualityManager::IsDeviceHighEnd() {
  // All three limits must hold: 8000 MB of memory, 1500 MB of graphics memory and 8 processors
  // fail here but pass as mid-range, which leaves high on and ultra off.
  return DeviceInfo::systemMemorySize() >= 5000 && DeviceInfo::graphicsMemorySize() >= 2000 &&
         DeviceInfo::processorCount() >= 6;
}

bool QualityManager::IsDeviceMidRange() {
  return DeviceInfo::systemMemorySize() >= 3000 && DeviceInfo::graphicsMemorySize() >= 1000 &&
         DeviceInfo::processorCount() >= 4;
}

void QualityManager::Start() {
  auto set = [](Ref<Button>& b, bool on) {
    if (Button* button = b.get()) button->interactable = on;
  };
  set(lowButton, true);
  set(normalButton, true);
  // Every high-end limit lies above its mid-range counterpart, so a high-end device needs no
  // second test.
  if (IsDeviceHighEnd()) {
    set(highButton, true);
    set(ultraButton, true);
  } else {
    set(highButton, IsDeviceMidRange());
    set(ultraButton, false);
  }
}

void QualityManager::SetQuality(int index) {
  QualitySettings::SetQualityLevel(index, true);
  const auto names = QualitySettings::names();
  // Read back instead of using index, because the engine may have clamped it; the range check
  // keeps the name lookup inside the list.
  const int set = QualitySettings::GetQualityLevel();
  const std::string name = set >= 0 && set < static_cast<int>(names.size()) ? names[static_cast<size_t>(set)] : "";
  Log::Info("Flow", "Quality set to: " + name);
}

}  // namespace dj
