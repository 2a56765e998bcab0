// DeviceInfo: detection from /proc/meminfo, sysconf, /sys (DMI and DRM) and the host name,
// cached on first use; a profile set by tests replaces all of it.
#include "platform/device/DeviceInfo.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>

#include "platform/core/Log.h"

namespace dj {

namespace {

// The mutex guards every other field. Detected values, the driver's figure and the override are
// stored apart, so dropping the override brings the earlier figures back without detecting again.
struct DeviceState {
  std::mutex mutex;
  bool detected = false;
  DeviceProfile detectedProfile;
  DeviceInfo::GraphicsMemorySource detectedSource = DeviceInfo::GraphicsMemorySource::Estimate;
  int driverGraphicsMB = 0;
  std::optional<DeviceProfile> override;
};

DeviceState& State() {
  static DeviceState s;
  return s;
}

// A file that can't be opened reads as empty text, which the callers treat as "no value". The
// stream is read to its end because /proc files report a size of zero.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) return {};
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string Trim(std::string s) {
  auto notSpace = [](unsigned char c) { return !std::isspace(c); };
  s.erase(s.begin(), std::find_if(s.begin(), s.end(), notSpace));
  // base() of the reverse iterator points one past the last non-space character, so just the
  // trailing space is erased.
  s.erase(std::find_if(s.rbegin(), s.rend(), notSpace).base(), s.end());
  return s;
}

int DetectSystemMemoryMB() {
  int mb = DeviceInfo::ParseMemTotalMB(ReadFile("/proc/meminfo"));
  if (mb > 0) return mb;
  long pages = sysconf(_SC_PHYS_PAGES);
  long pageSize = sysconf(_SC_PAGE_SIZE);
  // The product is widened to long long before the shift from bytes to megabytes: 2097152 pages of
  // 4096 bytes are 8589934592 bytes, or 8192 MB.
  if (pages > 0 && pageSize > 0) return static_cast<int>((static_cast<long long>(pages) * pageSize) >> 20);
  return 0;
}

// amdgpu (and a few others) publish total VRAM in bytes under the DRM device.
int DetectKernelGraphicsMB() {
  std::error_code ec;
  long long best = 0;
  // With the error code passed in, a missing /sys/class/drm gives an empty loop instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator("/sys/class/drm", ec)) {
    const std::string name = entry.path().filename().string();
    // Connectors such as "card0-HDMI-A-1" sit beside the cards, so a name with a dash is skipped.
    if (name.rfind("card", 0) != 0 || name.find('-') != std::string::npos) continue;
    std::string text = Trim(ReadFile(entry.path().string() + "/device/mem_info_vram_total"));
    long long bytes = 0;
    auto [p, err] = std::from_chars(text.data(), text.data() + text.size(), bytes);
    // A card without the file yields empty text, which fails to parse and is passed over. With
    // several cards the largest figure wins.
    if (err == std::errc() && bytes > best) best = bytes;
  }
  return static_cast<int>(best >> 20);
}

std::string DetectModel() {
  std::string vendor = Trim(ReadFile("/sys/devices/virtual/dmi/id/sys_vendor"));
  std::string product = Trim(ReadFile("/sys/devices/virtual/dmi/id/product_name"));
  if (product.empty()) return "PC";
  // The vendor is left out when the product already starts with it: "Acme" and "Acme 500" give
  // "Acme 500", not "Acme Acme 500".
  if (vendor.empty() || product.rfind(vendor, 0) == 0) return product;
  return vendor + " " + product;
}

std::string DetectName() {
  char buf[256] = {};
  // One byte less than the zeroed buffer is offered, so the name stays terminated even if it fills
  // the space.
  if (gethostname(buf, sizeof buf - 1) != 0 || buf[0] == 0) return "localhost";
  return buf;
}

// The caller must hold s.mutex. The flag is set last, so if a step throws, the next call detects
// again.
void EnsureDetected(DeviceState& s) {
  if (s.detected) return;
  DeviceProfile& p = s.detectedProfile;
  p.systemMemoryMB = DetectSystemMemoryMB();
  long cpus = sysconf(_SC_NPROCESSORS_ONLN);
  p.processorCount = cpus > 0 ? static_cast<int>(cpus) : 1;
  p.deviceModel = DetectModel();
  p.deviceName = DetectName();
  int kernelMB = DetectKernelGraphicsMB();
  if (kernelMB > 0) {
    p.graphicsMemoryMB = kernelMB;
    s.detectedSource = DeviceInfo::GraphicsMemorySource::Kernel;
  } else {
    // The estimate needs systemMemoryMB, so memory has to be detected before this point.
    p.graphicsMemoryMB = DeviceInfo::EstimateGraphicsMemory(p.systemMemoryMB);
    s.detectedSource = DeviceInfo::GraphicsMemorySource::Estimate;
  }
  s.detected = true;
}

// Picks the figures in order of precedence: a set profile, then detection with the driver's
// graphics memory over the kernel's or the estimate. The result is a copy, so callers can use it
// after the lock is gone.
DeviceProfile Current(DeviceInfo::GraphicsMemorySource* source = nullptr) {
  DeviceState& s = State();
  std::lock_guard lock(s.mutex);
  // Returning before EnsureDetected means a simulated device causes no reads of /proc or /sys.
  if (s.override) {
    if (source) *source = DeviceInfo::GraphicsMemorySource::Profile;
    return *s.override;
  }
  EnsureDetected(s);
  DeviceProfile p = s.detectedProfile;
  DeviceInfo::GraphicsMemorySource src = s.detectedSource;
  if (s.driverGraphicsMB > 0) {
    p.graphicsMemoryMB = s.driverGraphicsMB;
    src = DeviceInfo::GraphicsMemorySource::Driver;
  }
  if (source) *source = src;
  return p;
}

}  // namespace

int DeviceInfo::systemMemorySize() { return Current().systemMemoryMB; }
int DeviceInfo::graphicsMemorySize() { return Current().graphicsMemoryMB; }
int DeviceInfo::processorCount() { return Current().processorCount; }
std::string DeviceInfo::deviceModel() { return Current().deviceModel; }
std::string DeviceInfo::deviceName() { return Current().deviceName; }
DeviceProfile DeviceInfo::profile() { return Current(); }

DeviceInfo::GraphicsMemorySource DeviceInfo::graphicsMemorySource() {
  GraphicsMemorySource src;
  Current(&src);
  return src;
}

void DeviceInfo::SetGraphicsMemoryFromDriver(int megabytes) {
  if (megabytes <= 0) {
    Log::Warning("Device", "Ignoring graphics memory of " + std::to_string(megabytes) + " MB reported by the driver");
    return;
  }
  DeviceState& s = State();
  std::lock_guard lock(s.mutex);
  // Kept apart from the detected profile and applied by Current on each read, so it works whether
  // it arrives before or after detection.
  s.driverGraphicsMB = megabytes;
}

void DeviceInfo::SetProfile(const DeviceProfile& profile) {
  DeviceState& s = State();
  std::lock_guard lock(s.mutex);
  s.override = profile;
}

void DeviceInfo::ClearProfile() {
  DeviceState& s = State();
  std::lock_guard lock(s.mutex);
  s.override.reset();
}

int DeviceInfo::EstimateGraphicsMemory(int systemMemoryMB) {
  // 2048 MB gives 512. 8192 MB would give 2048 and is capped at 1024, while an undetected 0 is
  // raised to 256.
  return std::clamp(systemMemoryMB / 4, 256, 1024);
}

int DeviceInfo::ParseMemTotalMB(std::string_view meminfo) {
  std::istringstream in{std::string(meminfo)};
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("MemTotal:", 0) != 0) continue;
    // Nine characters is the length of "MemTotal:", so the number comes next, after its padding.
    std::istringstream fields(line.substr(9));
    long long value = 0;
    std::string unit;
    // The 0 returned here sends DetectSystemMemoryMB on to its sysconf fallback.
    if (!(fields >> value) || value <= 0) return 0;
    fields >> unit;
    // The kernel always writes kB; accept an absent unit as kB too.
    if (!unit.empty() && unit != "kB") return 0;
    // From kB to MB: 16384000 becomes 16000.
    return static_cast<int>(value / 1024);
  }
  return 0;
}

}  // namespace dj
