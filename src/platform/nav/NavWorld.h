// NavWorld: a scene's navigation mesh, made on first use (the first agent of a scene asks
// for it while the scene loads) from the scene's static colliders, and cached on disk.
//
// Cache: <cache dir>/<scene name>-<hash of the scene file>.navmesh, so a scene file keeps
// its mesh until it changes. The file also records the hash of the collected geometry and
// the build settings; a file that does not match them (a template changed under the scene)
// or cannot be read is rebuilt with one log line. Scenes without a file (built by code)
// are keyed by their geometry. A scene with nothing walkable has no mesh: agents then take
// the straight line to their destination (one log line per scene).
#pragma once

#include <memory>
#include <string>

#include "platform/core/Scene.h"
#include "platform/nav/NavMesh.h"

namespace dj {

class NavWorld : public SceneExtension {
 public:
  explicit NavWorld(Scene& scene) : scene_(scene) {}

  /// The scene's world, its mesh built or loaded on first call.
  static NavWorld& Of(Scene& scene);
  /// The mesh, or null when the scene has none.
  NavMesh* mesh() const { return mesh_.get(); }
  /// How the mesh was obtained: "built", "cache" or "none".
  const std::string& source() const { return source_; }
  /// Builds (or loads) now; also after the scene's colliders changed.
  void Rebuild();

  static NavBuildSettings& settings();
  /// Where cache files go (default: <data home>/navcache); "" switches the cache off.
  static void SetCacheDirectory(std::string dir);
  static const std::string& cacheDirectory();
  /// The cache file of a scene name and scene-file hash.
  static std::string CachePath(const std::string& sceneName, uint64_t fileHash);

 private:
  Scene& scene_;
  std::unique_ptr<NavMesh> mesh_;
  std::string source_ = "none";
  bool ready_ = false;
};

}  // namespace dj
