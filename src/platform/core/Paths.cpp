// Asset and data folders.
#include "platform/core/Paths.h"

#include <cstdlib>
#include <filesystem>

namespace dj {

namespace {
std::string& AssetsPath() {
  static std::string p;
  return p;
}
std::string ExeDir() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.parent_path().string();
}
}  // namespace

const std::string& Paths::assets() {
  std::string& p = AssetsPath();
  if (!p.empty()) return p;
  if (const char* env = std::getenv("DJ_ASSETS"); env && *env) {
    p = env;
    return p;
  }
  std::string exe = ExeDir();
  if (!exe.empty() && std::filesystem::exists(exe + "/assets/build.json")) {
    p = exe + "/assets";
    return p;
  }
#ifdef DJ_SOURCE_ASSETS
  p = DJ_SOURCE_ASSETS;
#else
  p = "assets";
#endif
  return p;
}

void Paths::SetAssets(std::string path) { AssetsPath() = std::move(path); }

std::string Paths::dataHome() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/djdrive";
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/djdrive";
  return ".djdrive";
}

}  // namespace dj
