// Asset type and the Resources registry.
#include "platform/core/Asset.h"

#include <map>
#include <vector>

#include "platform/core/Paths.h"
#include "platform/core/TypeInfo.h"

namespace dj {

namespace {
// Resolves paths to shared assets through one process-wide registry. LoadAny looks in the cache,
// then in the list of known misses, and only then asks the loaders in the order they were added;
// Add puts an asset in directly. The registry owns what it caches, and callers get raw pointers
// that stay valid until the entry is replaced or Clear runs.
TypeInfo* MakeAssetType() {
  auto* t = new TypeInfo();
  t->name = "Asset";
  t->kind = TypeInfo::Kind::Asset;
  t->selfFromObject = [](EngineObject* o) -> void* { return static_cast<Asset*>(o); };
  TypeInfo::Register(t);
  return t;
}
struct Registry {
  std::map<std::string, std::unique_ptr<Asset>, std::less<>> cache;
  std::map<std::string, bool, std::less<>> missing;
  std::vector<Resources::Loader> loaders;
  std::string root;
};
// The registry is created on first use and not deleted, so it does not depend on static
// construction or destruction order.
Registry& Reg() {
  static auto* r = new Registry();
  return *r;
}
}  // namespace

const TypeInfo& Asset::StaticType() {
  static const TypeInfo* t = MakeAssetType();
  return *t;
}

Asset* Resources::LoadAny(std::string_view path) {
  Registry& r = Reg();
  auto it = r.cache.find(path);
  if (it != r.cache.end()) return it->second.get();
  if (r.missing.count(path)) return nullptr;
  for (auto& loader : r.loaders) {
    std::unique_ptr<Asset> a = loader(path);
    if (a) {
      a->path_ = std::string(path);
      if (a->name().empty()) {
        // An unnamed asset takes the last path segment, so "ui/icons/star" becomes "star".
        auto slash = path.rfind('/');
        a->SetName(std::string(slash == std::string_view::npos ? path : path.substr(slash + 1)));
      }
      Asset* raw = a.get();
      r.cache.emplace(std::string(path), std::move(a));
      return raw;
    }
  }
  // The failure is remembered, so loaders are not asked for this path again until Add supplies it
  // or SetRoot or Clear empties the list.
  r.missing[std::string(path)] = true;
  return nullptr;
}

Asset* Resources::Add(std::string path, std::unique_ptr<Asset> asset) {
  Registry& r = Reg();
  asset->path_ = path;
  if (asset->name().empty()) {
    auto slash = path.rfind('/');
    asset->SetName(slash == std::string::npos ? path : path.substr(slash + 1));
  }
  Asset* raw = asset.get();
  r.missing.erase(path);
  // Assigning over an existing entry destroys the asset held there, and pointers handed out
  // earlier for that path dangle.
  r.cache[path] = std::move(asset);
  return raw;
}

void Resources::AddLoader(Loader loader) { Reg().loaders.push_back(std::move(loader)); }

void Resources::SetRoot(std::string root) {
  Reg().root = std::move(root);
  // A new root may contain paths that failed before. Assets already cached are kept.
  Reg().missing.clear();
}

const std::string& Resources::root() {
  Registry& r = Reg();
  if (r.root.empty()) r.root = Paths::assets() + "/resources";
  return r.root;
}

void Resources::Clear() {
  Registry& r = Reg();
  r.cache.clear();
  r.missing.clear();
}

}  // namespace dj
