// DeviceProfile: the figures quality decisions read (memory, graphics memory, processor
// count, model), with presets for the three device classes the settings screen knows.
#pragma once

#include <string>

namespace dj {

struct DeviceProfile {
  int systemMemoryMB = 0;    ///< physical memory, megabytes (1 MB = 1024 × 1024 bytes)
  int graphicsMemoryMB = 0;  ///< video memory, megabytes (reported or estimated)
  int processorCount = 1;    ///< logical processors online
  std::string deviceModel;   ///< e.g. "ThinkPad X1 Carbon" or "PC"
  std::string deviceName;    ///< the machine's host name

  /// 6 GB memory, 2 GB graphics memory, 8 processors: every quality level allowed.
  static DeviceProfile HighEnd() { return {6144, 2048, 8, "Test high-end device", "high-end"}; }
  /// 4 GB, 1 GB, 4 processors: the high level but not ultra.
  static DeviceProfile MidRange() { return {4096, 1024, 4, "Test mid-range device", "mid-range"}; }
  /// 2 GB, 512 MB, 2 processors: low and normal only.
  static DeviceProfile LowEnd() { return {2048, 512, 2, "Test low-end device", "low-end"}; }
};

}  // namespace dj
