// ObjectTreeReader: the object format of scene and template files (see
// docs/data-formats.md): names, ids, tags, layers, poses, components with fields,
// children, and template placements with overrides.
#include "platform/data/ObjectTreeReader.h"

#include <algorithm>
#include <initializer_list>

#include "platform/core/Engine.h"
#include "platform/core/Layers.h"
#include "platform/core/Reflect.h"
#include "platform/data/Templates.h"

namespace dj {

namespace {
// Builds scene objects from JSON in two passes that share the context ctx_ and the list blocks_.
// Create walks the tree, makes objects and components, records roots and ids, and only queues the
// "fields" of each component. ReadFields then fills the queued fields, by which time objects and
// ids from anywhere in the file exist, so a reference may point forward. It therefore has to run
// after the Create calls, while the JSON they were given is still alive. Problems are reported and
// the faulty part is skipped, so the rest of the file still loads.
const std::initializer_list<std::string_view> kObjectKeys = {
    "name", "id", "tag", "layer", "active", "position", "rotation", "scale", "components", "children"};
// "overrides" is accepted only next to "template"; on a plain object it is reported as an unknown
// key.
const std::initializer_list<std::string_view> kInstanceKeys = {
    "template", "name", "id", "tag", "layer", "active", "position", "rotation", "scale", "components", "children", "overrides"};
const std::initializer_list<std::string_view> kComponentKeys = {"type", "enabled", "fields"};
const std::initializer_list<std::string_view> kOverrideKeys = {"path", "active", "component", "enabled", "fields"};

bool Allowed(std::initializer_list<std::string_view> keys, const std::string& k) {
  return std::find(keys.begin(), keys.end(), std::string_view(k)) != keys.end();
}

// Cuts after 120 bytes: a longer text shows its first 120 followed by "..." inside the quotes.
std::string Quote(std::string_view s) { return "'" + std::string(s.substr(0, 120)) + (s.size() > 120 ? "...'" : "'"); }

/// Sets ctx.fieldPath to one entry for the duration of a scope.
struct FieldScope {
  FieldScope(ReadContext& c, std::string name) : ctx(c) { ctx.fieldPath.assign(1, std::move(name)); }
  // The path is cleared, not restored, so one scope must not be opened inside another: the outer
  // one would be left without its entry.
  ~FieldScope() { ctx.fieldPath.clear(); }
  ReadContext& ctx;
};

SceneObject* CopyTemplate(const SceneObject& original, Scene& scene, Transform* parent) {
  // The same copy as Instantiate, but into any scene (templates place templates).
  return Engine::Get().CopyInto(original, scene, parent);
}
}  // namespace

SceneObject* ObjectTreeReader::Create(const Json& j, Transform* parent, std::string_view defaultName) {
  // Roots count as level 1, so objects at level kMaxDepth are still built and their children are
  // refused.
  return CreateAt(j, parent, defaultName, 1);
}

SceneObject* ObjectTreeReader::CreateAt(const Json& j, Transform* parent, std::string_view defaultName, int depth) {
  // Until the object exists, errors can only name its parent; for a root the path is empty and the
  // line names just the file.
  ctx_.SetObjectPath(parent ? parent->path() : std::string());
  if (!j.is_object()) {
    ctx_.ReportObjectError("expected an object, got " + reflect_detail::JsonTypeName(j));
    return nullptr;
  }
  if (depth > kMaxDepth) {
    ctx_.ReportObjectError("the hierarchy is deeper than " + std::to_string(kMaxDepth) +
                           " levels; the objects below are skipped");
    return nullptr;
  }
  // The key alone decides. A "template" that is not text also goes to CreateInstance, which
  // reports it and makes a plain object in its place.
  if (j.contains("template")) return CreateInstance(j, parent, depth);

  std::string name(defaultName);
  // The wrong type is only noted here and reported once the object exists, so that the error line
  // can carry its path.
  bool badName = false;
  if (auto it = j.find("name"); it != j.end()) {
    if (it->is_string()) name = it->get<std::string>();
    else badName = true;
  }
  SceneObject* o = scene_.CreateObject(name, parent);
  // Only objects without a parent are roots, because a path in a reference starts at one of them
  // and goes down from there.
  if (!parent) ctx_.roots.push_back(o);
  ctx_.SetObjectPath(o->transform().path());
  if (badName) {
    FieldScope f(ctx_, "name");
    reflect_detail::TypeMismatch(ctx_, "a text", j["name"]);
  }
  for (auto it = j.begin(); it != j.end(); ++it)
    if (!Allowed(kObjectKeys, it.key())) ctx_.ReportObjectError("unknown key " + Quote(it.key()));
  // The order counts for error lines: the path set above must still hold in ApplyCommon, and
  // building the children moves it on to other objects, so they come last.
  ApplyCommon(o, j);
  if (auto it = j.find("components"); it != j.end()) AddComponents(o, *it);
  if (auto it = j.find("children"); it != j.end()) AddChildren(o, *it, depth);
  return o;
}

SceneObject* ObjectTreeReader::CreateInstance(const Json& j, Transform* parent, int depth) {
  // CreateAt has checked that the key is there, which [] on a const object relies on.
  const Json& tj = j["template"];
  std::string templatePath = tj.is_string() ? tj.get<std::string>() : std::string();
  Result<SceneObject*> source = tj.is_string() ? Templates::Load(templatePath)
                                               : Result<SceneObject*>::Fail("expected a text, got " + reflect_detail::JsonTypeName(tj));
  std::string name;
  bool badName = false;
  if (auto it = j.find("name"); it != j.end()) {
    if (it->is_string()) name = it->get<std::string>();
    else badName = true;
  }
  // An empty name counts as none given. The template's root then lends its name or, if loading
  // failed, the last part of the path does: "Vehicles/Car" gives "Car". A name of the wrong type
  // skips this and ends as "GameObject".
  if (name.empty() && !badName) {
    if (source) {
      name = (*source)->name();
    } else {
      size_t slash = templatePath.rfind('/');
      name = templatePath.empty() ? "GameObject" : templatePath.substr(slash == std::string::npos ? 0 : slash + 1);
    }
  }
  if (name.empty()) name = "GameObject";

  // A template that fails to load still yields an empty object, so the children, components and id
  // given here survive and references to them can be resolved.
  SceneObject* o = source ? CopyTemplate(**source, scene_, parent) : scene_.CreateObject(name, parent);
  // The copy arrives with the template's name, so it is renamed before its path is taken for the
  // error lines.
  o->SetName(name);
  if (!parent) ctx_.roots.push_back(o);
  ctx_.SetObjectPath(o->transform().path());
  if (!source) {
    FieldScope f(ctx_, "template");
    ctx_.ReportError(tj.is_string() ? "template " + Quote(templatePath) + ": " + source.error() : source.error());
  }
  if (badName) {
    FieldScope f(ctx_, "name");
    reflect_detail::TypeMismatch(ctx_, "a text", j["name"]);
  }
  for (auto it = j.begin(); it != j.end(); ++it)
    if (!Allowed(kInstanceKeys, it.key())) ctx_.ReportObjectError("unknown key " + Quote(it.key()));
  ApplyCommon(o, j);
  if (auto it = j.find("components"); it != j.end()) AddComponents(o, *it);
  if (auto it = j.find("children"); it != j.end()) AddChildren(o, *it, depth);
  // Overrides come after the components and children, so their paths can also reach objects added
  // by this entry.
  if (auto it = j.find("overrides"); it != j.end()) {
    if (source) {
      ApplyOverrides(o, *it, templatePath);
    }  // without the template there is nothing to override; the template error says why
  }
  return o;
}

void ObjectTreeReader::ApplyCommon(SceneObject* o, const Json& j) {
  if (auto it = j.find("id"); it != j.end()) {
    FieldScope f(ctx_, "id");
    if (!it->is_string() || it->get_ref<const std::string&>().empty()) {
      reflect_detail::TypeMismatch(ctx_, "a non-empty text", *it);
    } else {
      const std::string& id = it->get_ref<const std::string&>();
      // emplace keeps the first object under an id. A repeat is reported with the path of that
      // first one, and "#id" goes on meaning it.
      auto [slot, inserted] = ctx_.ids.emplace(id, o);
      if (!inserted) ctx_.ReportError("duplicate id " + Quote(id) + " (first used by " + slot->second->transform().path() + ")");
    }
  }
  if (auto it = j.find("tag"); it != j.end()) {
    FieldScope f(ctx_, "tag");
    if (it->is_string()) o->SetTag(it->get<std::string>());
    else reflect_detail::TypeMismatch(ctx_, "a text", *it);
  }
  if (auto it = j.find("layer"); it != j.end()) {
    FieldScope f(ctx_, "layer");
    if (it->is_string()) {
      // A negative result means that no layer has this name; the object then keeps the layer it
      // has.
      int layer = Layers::NameToLayer(it->get_ref<const std::string&>());
      if (layer < 0) ctx_.ReportError("unknown layer " + Quote(it->get_ref<const std::string&>()));
      else o->SetLayer(layer);
    } else if (it->is_number_integer()) {
      long long layer = it->get<long long>();
      if (layer < 0 || layer >= Layers::kCount) ctx_.ReportError("layer " + std::to_string(layer) + " is outside 0..31");
      else o->SetLayer(static_cast<int>(layer));
    } else {
      reflect_detail::TypeMismatch(ctx_, "a layer name or index", *it);
    }
  }
  if (auto it = j.find("active"); it != j.end()) {
    FieldScope f(ctx_, "active");
    // Starts from the current state and is written back only if the read succeeds, so a bad value
    // leaves the object as it was.
    bool active = o->activeSelf();
    if (FieldTraits<bool>::Read(active, *it, ctx_)) o->SetActive(active);
  }
  ReadPose(o, j);
}

void ObjectTreeReader::ReadPose(SceneObject* o, const Json& j) {
  // Poses are local to the parent. A missing key leaves its part alone, so a placed template
  // keeps, say, its own rotation when only "position" is given.
  Transform& t = o->transform();
  if (auto it = j.find("position"); it != j.end()) {
    FieldScope f(ctx_, "position");
    Vector3 p = t.localPosition();
    if (FieldTraits<Vector3>::Read(p, *it, ctx_)) t.SetLocalPosition(p);
  }
  if (auto it = j.find("rotation"); it != j.end()) {
    FieldScope f(ctx_, "rotation");
    Quaternion q = t.localRotation();
    if (FieldTraits<Quaternion>::Read(q, *it, ctx_)) t.SetLocalRotation(q);
  }
  if (auto it = j.find("scale"); it != j.end()) {
    FieldScope f(ctx_, "scale");
    Vector3 s = t.localScale();
    if (FieldTraits<Vector3>::Read(s, *it, ctx_)) t.SetLocalScale(s);
  }
}

void ObjectTreeReader::AddComponents(SceneObject* o, const Json& list) {
  // Set again here because the path is shared state and the field errors below depend on it.
  ctx_.SetObjectPath(o->transform().path());
  if (!list.is_array()) {
    FieldScope f(ctx_, "components");
    reflect_detail::TypeMismatch(ctx_, "a list", list);
    return;
  }
  for (size_t i = 0; i < list.size(); ++i) {
    const Json& entry = list[i];
    // The entry is named by its index until its type is known; after that the type name takes over
    // in the error lines.
    FieldScope f(ctx_, "components[" + std::to_string(i) + "]");
    if (!entry.is_object()) {
      reflect_detail::TypeMismatch(ctx_, "an object", entry);
      continue;
    }
    auto typeIt = entry.find("type");
    if (typeIt == entry.end() || !typeIt->is_string()) {
      ctx_.ReportError("a component needs a text \"type\"");
      continue;
    }
    const std::string& typeName = typeIt->get_ref<const std::string&>();
    const TypeInfo* type = TypeInfo::Find(typeName);
    if (!type || type->kind != TypeInfo::Kind::Component) {
      ctx_.ReportObjectError("unknown component type " + Quote(typeName));
      continue;
    }
    // A type without a create function can be wanted by a field or looked up, but no instance of
    // it can be made.
    if (!type->create) {
      ctx_.ReportObjectError("component type " + Quote(typeName) + " cannot be created (it is abstract)");
      continue;
    }
    Component* c = o->AddComponent(*type);
    if (!c) continue;
    ctx_.fieldPath.assign(1, typeName);
    for (auto it = entry.begin(); it != entry.end(); ++it)
      if (!Allowed(kComponentKeys, it.key())) ctx_.ReportError("unknown key " + Quote(it.key()));
    if (auto it = entry.find("enabled"); it != entry.end()) {
      ctx_.fieldPath.assign(1, typeName + ".enabled");
      bool enabled = true;
      // A new component is left as it is unless the file says false, so "enabled": true makes no
      // call.
      if (FieldTraits<bool>::Read(enabled, *it, ctx_) && !enabled) c->SetEnabled(false);
    }
    // Queued, not read, since a field may refer to an object further down the file. The entry
    // points into the JSON and keeps the object's path, because the context will have moved on by
    // the time it is read.
    if (auto it = entry.find("fields"); it != entry.end()) blocks_.push_back({c, &*it, o->transform().path()});
  }
}

void ObjectTreeReader::AddChildren(SceneObject* o, const Json& list, int depth) {
  if (!list.is_array()) {
    ctx_.SetObjectPath(o->transform().path());
    FieldScope f(ctx_, "children");
    reflect_detail::TypeMismatch(ctx_, "a list", list);
    return;
  }
  // Children are built in list order, each with its whole subtree before the next. Depth counts
  // nesting in the JSON, so levels that come from a template copy are not included.
  for (const Json& child : list) CreateAt(child, &o->transform(), "GameObject", depth + 1);
}

void ObjectTreeReader::ApplyOverrides(SceneObject* root, const Json& list, std::string_view templatePath) {
  ctx_.SetObjectPath(root->transform().path());
  if (!list.is_array()) {
    FieldScope f(ctx_, "overrides");
    reflect_detail::TypeMismatch(ctx_, "a list", list);
    return;
  }
  for (size_t i = 0; i < list.size(); ++i) {
    const Json& e = list[i];
    // The previous entry may have moved the path to its own target, so each one starts again from
    // the root of the copy.
    ctx_.SetObjectPath(root->transform().path());
    FieldScope f(ctx_, "overrides[" + std::to_string(i) + "]");
    if (!e.is_object()) {
      reflect_detail::TypeMismatch(ctx_, "an object", e);
      continue;
    }
    for (auto it = e.begin(); it != e.end(); ++it)
      if (!Allowed(kOverrideKeys, it.key())) ctx_.ReportError("unknown key " + Quote(it.key()));
    // A missing or empty "path" means the root of the copy itself.
    SceneObject* target = root;
    if (auto it = e.find("path"); it != e.end()) {
      if (!it->is_string()) {
        reflect_detail::TypeMismatch(ctx_, "a text path", *it);
        continue;
      }
      const std::string& p = it->get_ref<const std::string&>();
      if (!p.empty()) {
        Transform* t = root->transform().Find(p);
        if (!t) {
          ctx_.ReportError("template " + Quote(templatePath) + " has no object " + Quote(p));
          continue;
        }
        target = t->gameObject();
      }
    }
    ctx_.SetObjectPath(target->transform().path());
    // Applied at once and before the component part, so it holds even if that part of the entry
    // turns out to be bad.
    if (auto it = e.find("active"); it != e.end()) {
      bool active = target->activeSelf();
      if (FieldTraits<bool>::Read(active, *it, ctx_)) target->SetActive(active);
    }
    auto compIt = e.find("component");
    bool wantsComponent = e.contains("enabled") || e.contains("fields");
    // An entry that only switches an object on or off needs no component, so this is an error only
    // when "enabled" or "fields" is present.
    if (compIt == e.end()) {
      if (wantsComponent) ctx_.ReportError("\"enabled\" and \"fields\" need a \"component\" type");
      continue;
    }
    if (!compIt->is_string()) {
      reflect_detail::TypeMismatch(ctx_, "a component type name", *compIt);
      continue;
    }
    const std::string& typeName = compIt->get_ref<const std::string&>();
    const TypeInfo* type = TypeInfo::Find(typeName);
    if (!type || type->kind != TypeInfo::Kind::Component) {
      ctx_.ReportObjectError("unknown component type " + Quote(typeName));
      continue;
    }
    // An override changes a component that is already there and adds none; new ones belong in
    // "components".
    Component* c = target->GetComponent(*type);
    if (!c) {
      ctx_.ReportObjectError("no " + typeName + " component to override");
      continue;
    }
    if (auto it = e.find("enabled"); it != e.end()) {
      ctx_.fieldPath.assign(1, typeName + ".enabled");
      bool enabled = c->enabled();
      if (FieldTraits<bool>::Read(enabled, *it, ctx_)) c->SetEnabled(enabled);
    }
    // This block is queued behind those of the entry's own components and children. Where both set
    // the same field, the override is read later and wins; in the same way an outer placement wins
    // over one nested in it.
    if (auto it = e.find("fields"); it != e.end()) blocks_.push_back({c, &*it, target->transform().path()});
  }
}

bool ObjectTreeReader::ReadFieldBlock(const FieldBlock& block) {
  // Restores the path saved when the block was queued, so errors name the right object although
  // the tree walk is over.
  ctx_.SetObjectPath(block.objectPath);
  const TypeInfo& type = block.component->GetType();
  if (!block.fields->is_object()) {
    FieldScope f(ctx_, type.name + ".fields");
    reflect_detail::TypeMismatch(ctx_, "an object of field values", *block.fields);
    return false;
  }
  bool ok = true;
  // A bad field clears ok but does not stop the loop, so the other fields are still filled and
  // each problem gets its own line.
  for (auto it = block.fields->begin(); it != block.fields->end(); ++it) {
    FieldScope f(ctx_, type.name + "." + it.key());
    const TypeInfo* declaring = nullptr;
    const FieldInfo* field = type.FindField(it.key(), &declaring);
    if (!field) {
      ctx_.ReportError("unknown field '" + it.key() + "' of " + type.name);
      ok = false;
      continue;
    }
    // The field may be declared by a base type, so its address is worked out from the declaring
    // type that FindField gave back, not from the component's own type.
    if (!field->ops->read(TypeInfo::FieldAddress(block.component, *declaring, *field), it.value(), ctx_)) ok = false;
  }
  return ok;
}

void ObjectTreeReader::ReadFields() {
  // Blocks are read in the order they were queued, which lets overrides win. The result is not
  // needed here, as errors have already gone through the context.
  for (const FieldBlock& b : blocks_) ReadFieldBlock(b);
  // The blocks point into the caller's JSON, so none may stay behind once they have been read.
  blocks_.clear();
  ctx_.fieldPath.clear();
}

}  // namespace dj
