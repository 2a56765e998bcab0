// Templates: loading template files into the template scene, with a per-engine cache.
#include "platform/data/Templates.h"

#include <map>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/data/AssetPath.h"
#include "platform/data/DataReadContext.h"
#include "platform/data/JsonText.h"
#include "platform/data/ObjectTreeReader.h"

namespace dj {

namespace {
/// The loaded templates of one engine, kept with its template scene.
struct TemplateCache : SceneExtension {
  explicit TemplateCache(Scene&) {}
  struct Entry {
    Ref<SceneObject> root;
    std::string error;  // why it failed; empty when loaded
    bool creating = false;
  };
  std::map<std::string, Entry, std::less<>> entries;
};

std::string Leaf(std::string_view path) {
  size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}
}  // namespace

std::string Templates::FileFor(std::string_view path) {
  return AssetPath::Join(Paths::assets() + "/templates", path, ".json");
}

Result<SceneObject*> Templates::Load(std::string_view path) {
  Engine* engine = Engine::Current();
  if (!engine) return Result<SceneObject*>::Fail("no engine is running");
  if (Status s = AssetPath::Check(path); !s) return Result<SceneObject*>::Fail("unsafe template path: " + s.error());
  Scene& scene = engine->templateScene();
  TemplateCache& cache = scene.Extension<TemplateCache>();
  auto it = cache.entries.find(path);
  if (it != cache.entries.end()) {
    TemplateCache::Entry& e = it->second;
    if (e.creating) return Result<SceneObject*>::Fail("the template contains itself");
    if (SceneObject* root = e.root.get()) return Result<SceneObject*>(root);
    if (!e.error.empty()) return Result<SceneObject*>::Fail(e.error);
    // The root was destroyed: load it again.
  }
  std::string key(path);
  std::string file = FileFor(path);
  std::string shown = AssetPath::Display(file);
  Result<std::string> text = JsonText::ReadFile(file);
  if (!text) {
    std::string error = "no template file " + shown;
    cache.entries[key].error = error;
    return Result<SceneObject*>::Fail(error);
  }
  Result<Json> doc = JsonText::Parse(*text);
  if (!doc) {
    Log::Error("Template", shown + ": " + doc.error());
    std::string error = "the template file is not valid JSON";
    cache.entries[key].error = error;
    return Result<SceneObject*>::Fail(error);
  }
  if (!doc->is_object()) {
    std::string error = "the template file must hold one object";
    cache.entries[key].error = error;
    return Result<SceneObject*>::Fail(error);
  }

  cache.entries[key].creating = true;
  DataReadContext ctx("Template", shown, DataReadContext::Scope::Template);
  ObjectTreeReader reader(scene, ctx);
  SceneObject* root = reader.Create(*doc, nullptr, Leaf(path));
  // Nested templates may have loaded meanwhile; map entries stay put, but look it up anew.
  TemplateCache::Entry& entry = cache.entries[key];
  entry.creating = false;
  entry.root = root;
  entry.error.clear();
  // Phase 2 after the root is registered, so fields may name this template itself.
  reader.ReadFields();
  return Result<SceneObject*>(root);
}

SceneObject* Templates::Get(std::string_view path) {
  Result<SceneObject*> r = Load(path);
  if (r) return *r;
  Log::Error("Template", "Template '" + std::string(path) + "' couldn't be loaded: " + r.error());
  return nullptr;
}

std::string Templates::PathOf(const SceneObject* object) {
  Engine* engine = Engine::Current();
  if (!engine || !object) return {};
  TemplateCache* cache = engine->templateScene().FindExtension<TemplateCache>();
  if (!cache) return {};
  for (auto& [path, e] : cache->entries)
    if (e.root.get() == object) return path;
  return {};
}

}  // namespace dj
