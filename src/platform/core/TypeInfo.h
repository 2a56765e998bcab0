// TypeInfo: the one declaration of a type's editor fields and named methods. It drives
// the scene loader, template copies, the JSON record serialiser and the scene dump.
// Types declare themselves with DJ_TYPE/DJ_RECORD in the header and DJ_REGISTER in the
// .cpp (see Reflect.h).
#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace dj {

class EngineObject;
class TypeInfo;
using Json = nlohmann::ordered_json;

/// Maps template objects and components to their copies while instantiating.
struct CopyContext {
  std::unordered_map<const EngineObject*, EngineObject*> remap;
  /// The copy of `source` when it lies inside the copied hierarchy, else `source`.
  EngineObject* Map(EngineObject* source) const {
    auto it = remap.find(source);
    return it == remap.end() ? source : it->second;
  }
};

/// Services a field reader needs; the scene loader implements it.
class ReadContext {
 public:
  virtual ~ReadContext() = default;
  /// One error line for the field being read (file, object path and field are added).
  virtual void ReportError(std::string_view message) = 0;
  /// Resolves a reference text or object to an object of `wanted` type (scene objects by
  /// path or "#id", components by the object they sit on, assets and templates by path).
  /// Returns null (after reporting) when nothing matches.
  virtual EngineObject* ResolveReference(const Json& ref, const TypeInfo& wanted) = 0;
  /// Field path under construction, for messages ("wheels[2].radius").
  std::vector<std::string> fieldPath;
};

/// Services a field writer needs; the dump and record serialiser implement it.
class WriteContext {
 public:
  virtual ~WriteContext() = default;
  /// The text that names a referenced object (its path, or null when none).
  virtual Json ReferenceText(const EngineObject* target) = 0;
  bool includeState = true;
};

/// Type-erased operations on one field type. One static instance per C++ type.
struct FieldOps {
  const char* (*typeName)();
  void (*copy)(void* dst, const void* src, CopyContext& ctx);
  /// Reads json into dst; on a mismatch reports through ctx, leaves dst and returns false.
  bool (*read)(void* dst, const Json& j, ReadContext& ctx);
  void (*write)(const void* src, Json& out, WriteContext& ctx);
};

struct FieldInfo {
  std::string name;
  const FieldOps* ops = nullptr;
  /// Address of the field inside an instance (pointer to the declaring type).
  std::function<void*(void*)> accessor;
  /// Public state a component computes itself: dumped, optional in files, not copied
  /// from files unless present.
  bool isState = false;
  void* Address(void* self) const { return accessor(self); }
};

/// The argument of a method bound in a scene file or called by name.
using MethodArg = std::variant<std::monostate, std::string, int, float, bool, EngineObject*>;

struct MethodInfo {
  enum class Arg { None, String, Int, Float, Bool, Object };
  std::string name;
  Arg arg = Arg::None;
  std::function<void(void* self, const MethodArg& arg)> invoke;
};

class TypeInfo {
 public:
  enum class Kind { Component, Asset, Record, SceneObject };

  std::string name;
  Kind kind = Kind::Record;
  const TypeInfo* base = nullptr;
  /// Creates a default instance (components, assets). Null for records.
  std::function<EngineObject*()> create;
  /// Converts an object of this type (or a subtype) to a pointer to this type's subobject.
  void* (*selfFromObject)(EngineObject*) = nullptr;
  /// Fields declared by this type (not its bases).
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  /// Which lifecycle callbacks the type overrides (Component::Callback bits).
  uint32_t callbacks = 0;
  bool IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
      if (t == &other) return true;
    return false;
  }
  /// Visits every field, bases first: f(const FieldInfo&, const TypeInfo& declaring).
  template <class F>
  void ForEachField(F&& f) const {
    if (base) base->ForEachField(f);
    for (const FieldInfo& fi : fields) f(fi, *this);
  }
  const FieldInfo* FindField(std::string_view n, const TypeInfo** declaring = nullptr) const;
  /// The method of that name on this type or its bases, or null.
  const MethodInfo* FindMethod(std::string_view n) const;

  /// Calls the named method of `object`'s type (or a base) with `arg`. False when the
  /// type has no such method.
  static bool InvokeMethod(EngineObject* object, std::string_view method, const MethodArg& arg);

  /// Address of field `f` (declared by `declaring`) inside `object`.
  static void* FieldAddress(EngineObject* object, const TypeInfo& declaring, const FieldInfo& f) {
    return f.Address(declaring.selfFromObject(object));
  }

  /// Registry of named types (components, assets, records).
  static void Register(const TypeInfo* type);
  static const TypeInfo* Find(std::string_view name);
  static std::vector<const TypeInfo*> All();
};

/// Inside a class: declares StaticType()/GetType() for a component, asset or object type.
#define DJ_TYPE(T, BaseT)                                                          \
 public:                                                                           \
  using Super = BaseT;                                                             \
  static const ::dj::TypeInfo& StaticType();                                       \
  const ::dj::TypeInfo& GetType() const override { return StaticType(); }          \
                                                                                   \
 private:

/// Inside a plain struct: declares StaticType() for a record kept by value.
#define DJ_RECORD(T) \
  static const ::dj::TypeInfo& StaticType();

}  // namespace dj
