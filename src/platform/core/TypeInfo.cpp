// The named-type registry.
#include "platform/core/TypeInfo.h"

#include <map>

#include "platform/core/Handle.h"

namespace dj {

namespace {
// Keeps one process-wide map from type name to TypeInfo and finds fields and methods by walking
// from a type up its base chain, so a derived member hides a base member of the same name.
// Register fills the map without a lock and stores bare pointers, so a registered TypeInfo must
// outlive its use.
std::map<std::string, const TypeInfo*, std::less<>>& Registry() {
  // Built on first use, so static initialisers can register in any order, and never deleted.
  static auto* r = new std::map<std::string, const TypeInfo*, std::less<>>();
  return *r;
}
}  // namespace

const FieldInfo* TypeInfo::FindField(std::string_view n, const TypeInfo** declaring) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const FieldInfo& f : t->fields)
      if (f.name == n) {
        if (declaring) *declaring = t;
        return &f;
      }
  return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view n) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const MethodInfo& m : t->methods)
      if (m.name == n) return &m;
  return nullptr;
}

bool TypeInfo::InvokeMethod(EngineObject* object, std::string_view method, const MethodArg& arg) {
  if (!object) return false;
  for (const TypeInfo* t = &object->GetType(); t; t = t->base)
    for (const MethodInfo& m : t->methods)
      if (m.name == method) {
        // The pointer must come from the declaring type t, whose subobject invoke expects.
        m.invoke(t->selfFromObject(object), arg);
        return true;
      }
  return false;
}

// A repeated name replaces the earlier entry.
void TypeInfo::Register(const TypeInfo* type) { Registry()[type->name] = type; }

const TypeInfo* TypeInfo::Find(std::string_view name) {
  auto& r = Registry();
  auto it = r.find(name);
  return it == r.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeInfo::All() {
  std::vector<const TypeInfo*> out;
  for (auto& [n, t] : Registry()) out.push_back(t);
  return out;
}

}  // namespace dj
