/*
 * Hands out one navigation world per scene, kept as an extension of the scene. Of triggers Rebuild
 * on the first request; Rebuild collects the static colliders, derives a key from geometry, scene
 * file and build settings, tries the cached file under that key and otherwise builds and saves a
 * mesh. The build settings and the cache directory are process-wide and read during Rebuild, so a
 * change to either reaches a scene only at its next Rebuild.
 */
#include "platform/nav/NavWorld.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"

namespace dj {

namespace {

std::string& CacheDir() {
  // Evaluated once, on the first call. Without a data home it stays empty, which Rebuild reads as
  // cache off.
  static std::string dir = Paths::dataHome().empty() ? std::string() : Paths::dataHome() + "/navcache";
  return dir;
}

bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  out = s.str();
  return true;
}

std::string SafeName(const std::string& name) {
  std::string s = name.empty() ? std::string("scene") : name;
  for (char& c : s)
    if (c == '/' || c == '\\' || c == ' ' || c == ':') c = '_';
  return s;
}

}  // namespace

NavBuildSettings& NavWorld::settings() {
  static NavBuildSettings s;
  return s;
}

void NavWorld::SetCacheDirectory(std::string dir) { CacheDir() = std::move(dir); }
const std::string& NavWorld::cacheDirectory() { return CacheDir(); }

std::string NavWorld::CachePath(const std::string& sceneName, uint64_t fileHash) {
  // 16 zero-padded hex digits for 64 bits plus the terminator, so 0xab ends in "ab" after fourteen
  // zeros.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(fileHash));
  return CacheDir() + "/" + SafeName(sceneName) + "-" + hex + ".navmesh";
}

NavWorld& NavWorld::Of(Scene& scene) {
  NavWorld& w = scene.Extension<NavWorld>();
  if (!w.ready_) w.Rebuild();
  return w;
}

void NavWorld::Rebuild() {
  // Set before any outcome is known: a scene that ends without a mesh is not rebuilt on each later
  // Of call.
  ready_ = true;
  mesh_.reset();
  source_ = "none";
  const NavGeometry geometry = NavGeometry::FromStaticColliders(scene_);
  const NavBuildSettings& s = settings();
  std::string sceneText;
  const bool hasFile = !scene_.name().empty() && ReadFile(Paths::assets() + "/scenes/" + scene_.name() + ".json", sceneText);
  const uint64_t geometryHash = geometry.Hash();
  const uint64_t fileHash = hasFile ? NavHashBytes(sceneText.data(), sceneText.size()) : geometryHash;
  // The hashes are chained, each seeding the next. The file name carries only fileHash, so after a
  // settings change the same file is found, its key no longer matches, and Save writes to that
  // same path.
  uint64_t key = NavHashBytes(&geometryHash, sizeof geometryHash, fileHash);
  const uint64_t settingsHash = s.Hash();
  key = NavHashBytes(&settingsHash, sizeof settingsHash, key);

  const bool useCache = !CacheDir().empty() && !geometry.empty();
  const std::string path = useCache ? CachePath(scene_.name(), fileHash) : std::string();
  if (useCache) {
    std::string error;
    mesh_ = NavMesh::Load(path, key, error);
    if (mesh_) {
      source_ = "cache";
      return;
    }
    if (!error.empty()) Log::Warning("Nav", path + ": " + error + "; rebuilding the navigation mesh");
  }
  std::string why;
  mesh_ = NavMesh::Build(geometry, s, &why);
  if (!mesh_) {
    Log::Warning("Nav", "scene '" + scene_.name() + "' has no navigation mesh (" +
                            (why.empty() ? std::string("no walkable static collider") : why) +
                            "); agents take the straight line to their destination");
    return;
  }
  source_ = "built";
  if (useCache) {
    // Taking the error code keeps a failed directory creation from throwing; a failed Save is then
    // only logged and the mesh stays in use.
    std::error_code ec;
    std::filesystem::create_directories(CacheDir(), ec);
    if (!mesh_->Save(path, key)) Log::Warning("Nav", path + ": cannot write the navigation mesh cache");
  }
}

}  // namespace dj
