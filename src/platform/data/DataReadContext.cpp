// DataReadContext: error lines and reference resolution for data files.
#include "platform/data/DataReadContext.h"

#include "platform/core/Asset.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/data/AssetPath.h"
#include "platform/data/ResourceFiles.h"
#include "platform/data/Templates.h"

namespace dj {

namespace {
// Turns the reference texts of data files into object, component or asset pointers and gathers the
// errors met on the way. ResolveReference takes the JSON value apart and uses the wanted type and
// the first characters of the text to choose between ResolveAsset and ResolveObject. Each failure
// reports an error and yields null, so a caller needs no message of its own. The error lines draw
// on the object path and field path set by whoever reads the file, so both must be current before
// a value is read. Paths and "#id" texts are looked up in roots and ids, which have to be filled
// before references to them are resolved.
constexpr std::string_view kTemplatePrefix = "@templates/";

// Long texts are cut to 120 bytes plus "..." so that one bad value cannot flood a log line.
std::string Quote(std::string_view s) {
  std::string out = "'";
  out += s.size() > 120 ? std::string(s.substr(0, 120)) + "..." : std::string(s);
  out += "'";
  return out;
}
}  // namespace

DataReadContext::DataReadContext(std::string tag, std::string file, Scope scope)
    : tag_(std::move(tag)), file_(std::move(file)), scope_(scope) {}

void DataReadContext::Emit(std::string line) {
  // Counted in both modes, so errorCount tells whether reading failed even when nothing is logged.
  ++errorCount;
  if (collect_) {
    collected_.push_back(std::move(line));
  } else {
    Log::Error(tag_, line);
  }
}

void DataReadContext::ReportError(std::string_view message) {
  std::string line = file_;
  if (!objectPath_.empty()) line += ": " + objectPath_;
  std::string field;
  for (const std::string& part : fieldPath) {
    // Empty parts are skipped so that no stray dots appear: the parts "Car.wheels", "" and "size"
    // give "Car.wheels.size".
    if (part.empty()) continue;
    if (!field.empty()) field += '.';
    field += part;
  }
  if (!field.empty()) line += ": " + field;
  line += ": ";
  line += message;
  Emit(std::move(line));
}

void DataReadContext::ReportObjectError(std::string_view message) {
  std::string line = file_;
  if (!objectPath_.empty()) line += ": " + objectPath_;
  line += ": ";
  line += message;
  Emit(std::move(line));
}

void DataReadContext::ReportFileError(std::string_view message) {
  std::string line = file_;
  line += ": ";
  line += message;
  Emit(std::move(line));
}

SceneObject* DataReadContext::FindPath(std::string_view path) const {
  // Records have no objects of their own, so the loaded scenes are searched in order and the first
  // match wins.
  if (scope_ == Scope::Record) {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    for (Scene* s : e->loadedScenes())
      if (SceneObject* o = s->FindByPath(path)) return o;
    return nullptr;
  }
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  // Roots may share a name. When the rest of the path is not found below one of them, the search
  // goes on to the next root with that name.
  for (SceneObject* r : roots) {
    if (r->name() != head) continue;
    if (slash == std::string_view::npos) return r;
    if (Transform* t = r->transform().Find(path.substr(slash + 1))) return t->gameObject();
  }
  return nullptr;
}

SceneObject* DataReadContext::ResolveObject(std::string_view text) {
  if (text.substr(0, kTemplatePrefix.size()) == kTemplatePrefix) {
    std::string_view rest = text.substr(kTemplatePrefix.size());
    // "@templates/Cars/Van:Body/Door" splits into the template "Cars/Van" and the object
    // "Body/Door" below its root. Without a colon the whole rest is the template path and the root
    // itself is the result. Either way the pointer is to the loaded template's own object, not to
    // a copy.
    size_t colon = rest.find(':');
    std::string_view path = rest.substr(0, colon);
    Result<SceneObject*> t = Templates::Load(path);
    if (!t) {
      ReportError("template " + Quote(path) + ": " + t.error());
      return nullptr;
    }
    SceneObject* root = *t;
    if (colon == std::string_view::npos) return root;
    std::string_view sub = rest.substr(colon + 1);
    Transform* found = root->transform().Find(sub);
    if (!found) {
      ReportError("template " + Quote(path) + " has no object " + Quote(sub));
      return nullptr;
    }
    return found->gameObject();
  }
  // Template references are dealt with above, so what is left here would name a scene object,
  // which an asset cannot hold.
  if (scope_ == Scope::Asset) {
    ReportError("an asset can only reference templates (\"@templates/...\") and assets (\"@path\"), not " + Quote(text));
    return nullptr;
  }
  if (!text.empty() && text.front() == '#') {
    auto it = ids.find(std::string(text.substr(1)));
    if (it == ids.end()) {
      ReportError("no object with id " + Quote(text.substr(1)));
      return nullptr;
    }
    return it->second;
  }
  SceneObject* o = text.empty() ? nullptr : FindPath(text);
  if (!o) ReportError("no object at path " + Quote(text));
  return o;
}

EngineObject* DataReadContext::ResolveAsset(std::string_view text, const TypeInfo& wanted) {
  // The caller has made sure that the text starts with '@', so dropping one character is valid. A
  // lone "@" leaves an empty path, which Check refuses.
  std::string_view path = text.substr(1);
  if (wanted.kind != TypeInfo::Kind::Asset) {
    ReportError(Quote(text) + " names an asset, but the field holds a " + wanted.name);
    return nullptr;
  }
  if (Status s = AssetPath::Check(path); !s) {
    ReportError("unsafe asset path " + Quote(path) + ": " + s.error());
    return nullptr;
  }
  // InProgress is asked first, so an asset it returns is used without another LoadAny call for the
  // same path.
  Asset* a = ResourceFiles::InProgress(path);
  if (!a) a = Resources::LoadAny(path);
  if (!a) {
    ReportError("no asset " + Quote(path));
    return nullptr;
  }
  // IsA also lets through an asset whose type derives from the wanted one.
  if (!a->GetType().IsA(wanted)) {
    ReportError("asset " + Quote(path) + " is a " + a->GetType().name + ", not a " + wanted.name);
    return nullptr;
  }
  return a;
}

EngineObject* DataReadContext::ResolveReference(const Json& ref, const TypeInfo& wanted) {
  std::string text;
  std::string componentName;
  bool explicitComponent = false;
  if (ref.is_string()) {
    text = ref.get<std::string>();
  } else if (ref.is_object()) {
    // The two keys may come in either order, but any other key, or a value that is not text,
    // rejects the whole reference.
    for (auto it = ref.begin(); it != ref.end(); ++it) {
      if (it.key() == "object" && it.value().is_string()) {
        text = it.value().get<std::string>();
      } else if (it.key() == "component" && it.value().is_string()) {
        componentName = it.value().get<std::string>();
        explicitComponent = true;
      } else {
        ReportError("a reference object has a text \"object\" and optionally a text \"component\"; bad key " +
                    Quote(it.key()));
        return nullptr;
      }
    }
    if (text.empty()) {
      ReportError("a reference object needs \"object\"");
      return nullptr;
    }
  } else {
    reflect_detail::TypeMismatch(*this, "a reference (a path, \"#id\", \"@templates/...\", \"@asset path\" or null)", ref);
    return nullptr;
  }

  // "@templates/..." also starts with '@', so it has to be told apart before the asset test below
  // takes it.
  bool isTemplate = text.compare(0, kTemplatePrefix.size(), kTemplatePrefix) == 0;
  if (!text.empty() && text.front() == '@' && !isTemplate) {
    if (explicitComponent) {
      ReportError("an asset reference takes no \"component\"");
      return nullptr;
    }
    return ResolveAsset(text, wanted);
  }
  if (wanted.kind == TypeInfo::Kind::Asset) {
    ReportError("expected an asset reference (\"@path\") for a " + wanted.name + ", got " + Quote(text));
    return nullptr;
  }
  if (wanted.kind != TypeInfo::Kind::SceneObject && wanted.kind != TypeInfo::Kind::Component) {
    ReportError("fields of type " + wanted.name + " cannot hold references");
    return nullptr;
  }
  SceneObject* object = ResolveObject(text);
  if (!object) return nullptr;
  if (wanted.kind == TypeInfo::Kind::SceneObject) {
    if (explicitComponent) {
      ReportError("the field holds an object; \"component\" does not apply");
      return nullptr;
    }
    return object;
  }
  // Without "component" the field's own type is looked up on the object. A named type may only
  // narrow that search: it must be the wanted type or derive from it, or the pointer would not fit
  // the field.
  const TypeInfo* type = &wanted;
  if (explicitComponent) {
    type = TypeInfo::Find(componentName);
    if (!type || type->kind != TypeInfo::Kind::Component) {
      ReportError("unknown component type " + Quote(componentName));
      return nullptr;
    }
    if (!type->IsA(wanted)) {
      ReportError(componentName + " is not a " + wanted.name);
      return nullptr;
    }
  }
  Component* c = object->GetComponent(*type);
  if (!c) {
    ReportError(Quote(text) + " has no " + type->name + " component");
    return nullptr;
  }
  return c;
}

}  // namespace dj
