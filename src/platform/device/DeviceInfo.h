// DeviceInfo: what the machine offers — system memory, graphics memory, processors and
// model — detected once from /proc, /sys and sysconf, overridable with a DeviceProfile.
// Graphics memory comes from the GL driver (set by the renderer), the kernel's DRM
// driver, or an estimate from system memory (see GraphicsMemorySource).
#pragma once

#include <string>
#include <string_view>

#include "platform/device/DeviceProfile.h"

namespace dj {

class DeviceInfo {
 public:
  enum class GraphicsMemorySource { Driver, Kernel, Estimate, Profile };

  /// Megabytes of physical memory.
  static int systemMemorySize();
  /// Megabytes of graphics memory (see graphicsMemorySource()).
  static int graphicsMemorySize();
  static int processorCount();
  static std::string deviceModel();
  static std::string deviceName();
  static GraphicsMemorySource graphicsMemorySource();
  /// All figures at once (the override when set, else the detected values).
  static DeviceProfile profile();

  /// Called by the renderer once its GL context exists, with the dedicated video memory
  /// the driver reports in MB. Values <= 0 are ignored (one warning line).
  static void SetGraphicsMemoryFromDriver(int megabytes);

  /// Replaces every figure (tests, simulated devices) until ClearProfile.
  static void SetProfile(const DeviceProfile& profile);
  static void ClearProfile();

  /// The estimate used when no driver reports video memory: a quarter of system memory,
  /// clamped to 256..1024 MB. Unreported video memory is nearly always shared memory of an
  /// integrated or software renderer, so such a device is never judged high end by it.
  static int EstimateGraphicsMemory(int systemMemoryMB);
  /// MemTotal of /proc/meminfo text in MB, or 0 when absent or malformed.
  static int ParseMemTotalMB(std::string_view meminfo);
};

}  // namespace dj
