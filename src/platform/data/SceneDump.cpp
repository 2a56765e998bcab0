// SceneDump: objects, components and field values as JSON.
#include "platform/data/SceneDump.h"

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Layers.h"
#include "platform/data/JsonText.h"
#include "platform/data/PathWriteContext.h"

namespace dj {

namespace {
// Turns live scenes into a JSON tree. Build walks the roots of the active scene and then of the
// persistent one; ObjectJsonWith writes an object, calls ComponentJson for its components and
// recurses into its children. One PathWriteContext is passed down the walk to write references as
// text. Floats are shortened in one pass at the top, by Build or ObjectJson, and Write saves
// Build's result to disk.
Json ComponentJson(const Component& c, PathWriteContext& ctx) {
  const TypeInfo& type = c.GetType();
  Json j = Json::object();
  j["type"] = type.name;
  j["enabled"] = c.enabled();
  Json fields = Json::object();
  type.ForEachField([&](const FieldInfo& f, const TypeInfo& declaring) {
    // A fresh value for each field, so nothing carries over from the previous one.
    Json v;
    f.ops->write(TypeInfo::FieldAddress(const_cast<Component*>(&c), declaring, f), v, ctx);
    fields[f.name] = std::move(v);
  });
  j["fields"] = std::move(fields);
  return j;
}

Json ObjectJsonWith(const SceneObject& o, PathWriteContext& ctx) {
  Json j = Json::object();
  j["name"] = o.name();
  j["path"] = o.transform().path();
  j["tag"] = o.tag();
  std::string layer = Layers::LayerToName(o.layer());
  // A layer without a name is written as its number, so "layer" can be text or an integer.
  if (layer.empty()) j["layer"] = o.layer();
  else j["layer"] = layer;
  j["active"] = o.activeSelf();
  j["activeInHierarchy"] = o.activeInHierarchy();
  Vector3 p = o.transform().position();
  j["position"] = Json::array({JsonText::Float(p.x), JsonText::Float(p.y), JsonText::Float(p.z)});
  Quaternion q = o.transform().rotation();
  j["rotation"] = Json::array({JsonText::Float(q.x), JsonText::Float(q.y), JsonText::Float(q.z), JsonText::Float(q.w)});
  Json components = Json::array();
  for (auto& c : o.components()) components.push_back(ComponentJson(*c, ctx));
  j["components"] = std::move(components);
  Json children = Json::array();
  for (Transform* t : o.transform().children()) children.push_back(ObjectJsonWith(*t->gameObject(), ctx));
  j["children"] = std::move(children);
  return j;
}
}  // namespace

Json SceneDump::ObjectJson(const SceneObject& object) {
  PathWriteContext ctx;
  Json j = ObjectJsonWith(object, ctx);
  // Done here and not in the recursion, which would walk deep subtrees again at every level.
  JsonText::ShortenFloats(j);
  return j;
}

Json SceneDump::Build(Engine& engine) {
  PathWriteContext ctx;
  Json out = Json::object();
  Scene& active = engine.activeScene();
  out["scene"] = Json::object({{"name", active.name()}, {"buildIndex", active.buildIndex()}});
  out["frame"] = engine.clocks().frameCount;
  out["time"] = engine.clocks().time;
  Json objects = Json::array();
  for (Scene* s : {&active, &engine.persistentScene()})
    for (SceneObject* root : s->rootObjects()) objects.push_back(ObjectJsonWith(*root, ctx));
  // Covers the object list only; "time" above is stored as the clock gives it.
  JsonText::ShortenFloats(objects);
  out["objects"] = std::move(objects);
  return out;
}

Status SceneDump::Write(Engine& engine, const std::string& path) {
  Json j = Build(engine);
  // Names and text fields may hold invalid UTF-8, on which dump throws by default; the replace
  // handler writes U+FFFD instead, so the dump still completes. The indent is 2 spaces.
  std::string text = j.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
  Status s = JsonText::WriteFile(path, text);
  if (!s) return Status::Fail("Could not write the dump: " + s.error());
  return s;
}

}  // namespace dj
