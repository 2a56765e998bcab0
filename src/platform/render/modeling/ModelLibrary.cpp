// ModelLibrary: the registry of model builders and its "models/" resource loader.
#include "platform/render/modeling/ModelLibrary.h"

#include <map>

#include "platform/core/Asset.h"
#include "platform/core/Log.h"

namespace dj {

namespace {

// Keeps builders in one sorted map and runs them on request. The map is created on first call and
// never destroyed, so static initialisers in other files can register in whatever order they run.
// Register and Build both shorten paths through Key, and the resource loader goes through Build.
std::map<std::string, ModelLibrary::Builder, std::less<>>& Registry() {
  static auto* r = new std::map<std::string, ModelLibrary::Builder, std::less<>>();
  return *r;
}

std::string_view Key(std::string_view path) {
  constexpr std::string_view kPrefix = "models/";
  // Both "models/Cars/Body" and "Cars/Body" end as "Cars/Body"; only one prefix is removed.
  if (path.substr(0, kPrefix.size()) == kPrefix) path.remove_prefix(kPrefix.size());
  return path;
}

}  // namespace

bool ModelLibrary::Register(std::string_view path, Builder build) {
  auto [it, added] = Registry().insert_or_assign(std::string(Key(path)), std::move(build));
  if (!added) Log::Warning("Modeling", "model '" + it->first + "' registered twice; the later builder is used");
  return true;
}

std::unique_ptr<Mesh> ModelLibrary::Build(std::string_view path) {
  auto it = Registry().find(Key(path));
  // An empty std::function would throw when called, so it counts as not registered.
  if (it == Registry().end() || !it->second) return nullptr;
  std::unique_ptr<Mesh> mesh = it->second();
  if (mesh) {
    // "Cars/Body" names the mesh "Body"; a path without a slash is used whole.
    const size_t slash = it->first.rfind('/');
    mesh->SetName(slash == std::string::npos ? it->first : it->first.substr(slash + 1));
  }
  return mesh;
}

std::vector<std::string> ModelLibrary::Paths() {
  std::vector<std::string> out;
  for (const auto& [k, v] : Registry()) out.push_back(k);
  return out;
}

void ModelLibrary::InstallResourceLoader() {
  // A local static is initialised once, so repeated calls add no second loader.
  static const bool installed = [] {
    Resources::AddLoader([](std::string_view path) -> std::unique_ptr<Asset> {
      if (path.substr(0, 7) != "models/") return nullptr;
      std::unique_ptr<Mesh> mesh = Build(path);
      // Build itself is silent, so the warning is given here, also when a builder returned null.
      if (!mesh) Log::Warning("Modeling", "no model builder registered for '" + std::string(path) + "'");
      return mesh;
    });
    return true;
  }();
  (void)installed;
}

namespace {
// Installed with the render module, before any scene can name a model.
[[maybe_unused]] const bool kInstalled = (ModelLibrary::InstallResourceLoader(), true);
}  // namespace

}  // namespace dj
