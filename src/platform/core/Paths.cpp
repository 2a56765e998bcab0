// Asset and data folders: found relative to the executable first, the source tree last.
#include "platform/core/Paths.h"

#include <cstdlib>
#include <filesystem>

namespace dj {

namespace {
std::string& AssetsPath() {
  static std::string p;
  return p;
}

bool HoldsBuildList(const std::string& folder) {
  std::error_code ec;
  return !folder.empty() && std::filesystem::is_regular_file(folder + "/build.json", ec);
}

std::string Normal(const std::filesystem::path& p) { return p.lexically_normal().string(); }
}  // namespace

std::string Paths::executableDir() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.parent_path().string();
}

std::vector<std::string> Paths::AssetCandidates(const std::string& exeDir, const char* environment) {
  std::vector<std::string> out;
  if (environment && *environment) out.emplace_back(environment);
  if (!exeDir.empty()) {
    const std::filesystem::path exe(exeDir);
    out.push_back(Normal(exe / ".." / "share" / "djdrive" / "assets"));
    out.push_back(Normal(exe / "assets"));
  }
#ifdef DJ_SOURCE_ASSETS
  out.emplace_back(DJ_SOURCE_ASSETS);
#endif
  return out;
}

std::string Paths::FindAssets(const std::string& exeDir, const char* environment) {
  // The environment wins even without a build list: a developer pointing at a folder
  // wants to hear about what is missing there, not get another folder.
  if (environment && *environment) return environment;
  for (const std::string& c : AssetCandidates(exeDir, nullptr))
    if (HoldsBuildList(c)) return c;
  return {};
}

const std::string& Paths::assets() {
  std::string& p = AssetsPath();
  if (!p.empty()) return p;
  p = FindAssets(executableDir(), std::getenv("DJ_ASSETS"));
  if (p.empty()) p = "assets";  // nothing found: relative to the working folder, and say so where files are missing
  return p;
}

void Paths::SetAssets(std::string path) { AssetsPath() = std::move(path); }

const std::string& Paths::generatedAssets() {
  static const std::string folder = [] {
    std::error_code ec;
    const std::string exe = executableDir();
    if (!exe.empty()) {
      std::string beside = Normal(std::filesystem::path(exe) / ".." / "generated" / "assets");
      if (std::filesystem::is_directory(beside, ec)) return beside;
    }
#ifdef DJ_GENERATED_ASSETS
    return std::string(DJ_GENERATED_ASSETS);
#else
    return std::string();
#endif
  }();
  return folder;
}

std::string Paths::dataHome() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/djdrive";
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/djdrive";
  return ".djdrive";
}

}  // namespace dj
