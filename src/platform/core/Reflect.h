// Reflect.h: declaring a type's fields and methods once. Include it only from .cpp files.
//
//   // LevelTimer.h                         // LevelTimer.cpp
//   class LevelTimer : public Component {   DJ_REGISTER(LevelTimer) {
//     DJ_TYPE(LevelTimer, Component)          t.Field("totalTime", &LevelTimer::totalTime);
//    public:                                  t.Field("timerText", &LevelTimer::timerText);
//     float totalTime = 60;  // s             t.State("currentTime", &LevelTimer::currentTime);
//     Ref<Text> timerText;                    t.Method("Restart", &LevelTimer::Restart);
//     float currentTime = 0;                }
//   };
//
// Plain records (structs kept by value in fields) use DJ_RECORD(T) in the struct and
// DJ_REGISTER_RECORD(T) in a .cpp. Enums used in fields need DJ_ENUM(T, "A", "B", ...)
// at namespace scope (names in value order from 0) so files can name values.
#pragma once

#include <array>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <cmath>
#include <limits>
#include <type_traits>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeInfo.h"
#include "platform/core/math/Matrix4x4.h"


namespace dj {

// Turns one registration body per type into tables that let files, copies and calls by name work
// on instances through void pointers. DJ_REGISTER defines T::StaticType(), whose first call runs
// BuildType: it creates the TypeInfo, lets the body fill it through a TypeBuilder, and registers
// it last. A static reference in the same .cpp makes that call during static initialisation. For a
// field, the builder stores an accessor that finds the member and the FieldOps made from
// FieldTraits of the member's type. Lists and records forward to the traits of their parts, so a
// new field type needs only its own FieldTraits specialisation.
template <class T> class TypeBuilder;

// ---- field traits ---------------------------------------------------------------

template <class T, class Enable = void> struct FieldTraits;  // undefined: unsupported type

namespace reflect_detail {
/// The double whose shortest text equals the float's shortest text (0.1f -> 0.1), so
/// files and dumps show floats the way they were written.
double FloatForJson(float f);
/// True when a JSON number can be stored in a float without becoming infinite.
inline bool FitsFloat(double v) { return std::isfinite(v) && std::abs(v) <= static_cast<double>(std::numeric_limits<float>::max()); }
std::string JsonTypeName(const Json& j);
// Reports through the context and returns nothing, so a reader must still return false itself.
void TypeMismatch(ReadContext& ctx, const char* expected, const Json& got);
bool ReadFloatLike(const Json& j, double& out);
}  // namespace reflect_detail

// Erases the type: each lambda casts the void pointer back to T, so the address passed in must be
// that of a real T. There is one static table per T, which lets FieldInfo keep a bare pointer to
// it. A T without a FieldTraits specialisation fails to compile here.
template <class T> const FieldOps* OpsFor() {
  static const FieldOps ops{
      &FieldTraits<T>::TypeName,
      [](void* d, const void* s, CopyContext& c) { FieldTraits<T>::Copy(*static_cast<T*>(d), *static_cast<const T*>(s), c); },
      [](void* d, const Json& j, ReadContext& c) { return FieldTraits<T>::Read(*static_cast<T*>(d), j, c); },
      [](const void* s, Json& j, WriteContext& c) { FieldTraits<T>::Write(*static_cast<const T*>(s), j, c); },
  };
  return &ops;
}

/// Default copy: plain assignment.
template <class T> struct PlainCopy {
  // Enough for values that hold no references. Types that can contain a Ref define their own Copy,
  // so that the CopyContext gets to map it.
  static void Copy(T& d, const T& s, CopyContext&) { d = s; }
};

template <> struct FieldTraits<bool> : PlainCopy<bool> {
  static const char* TypeName() { return "bool"; }
  static bool Read(bool& d, const Json& j, ReadContext& c) {
    if (j.is_boolean()) { d = j.get<bool>(); return true; }
    // Whole numbers count as booleans, 0 as false and anything else as true. A number written as
    // 1.0 is stored as a float and ends in the mismatch below.
    if (j.is_number_integer()) { d = j.get<long long>() != 0; return true; }
    reflect_detail::TypeMismatch(c, "a boolean", j);
    return false;
  }
  static void Write(const bool& s, Json& j, WriteContext&) { j = s; }
};

// Takes every integer type but bool, which has its own specialisation and would otherwise match
// both. A failed read leaves d as it was.
template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> : PlainCopy<T> {
  static const char* TypeName() { return "integer"; }
  static bool Read(T& d, const Json& j, ReadContext& c) {
    // Must come before the signed test, because is_number_integer is also true for unsigned
    // values, and one above the long long range would turn negative there. For a uint8_t field,
    // 300 exceeds 255 and is reported.
    if (j.is_number_unsigned()) {
      unsigned long long v = j.get<unsigned long long>();
      if (v > static_cast<unsigned long long>(std::numeric_limits<T>::max())) {
        c.ReportError("integer out of range");
        return false;
      }
      d = static_cast<T>(v);
      return true;
    }
    if (j.is_number_integer()) {
      long long v = j.get<long long>();
      // The signed limits are compared only for signed T, since the maximum of a 64-bit unsigned
      // type does not fit in long long. An int8_t accepts -128 and rejects -129.
      if ((std::is_unsigned_v<T> && v < 0) ||
          (std::is_signed_v<T> && (v < static_cast<long long>(std::numeric_limits<T>::min()) ||
                                   v > static_cast<long long>(std::numeric_limits<T>::max())))) {
        c.ReportError("integer out of range");
        return false;
      }
      d = static_cast<T>(v);
      return true;
    }
    if (j.is_number_float()) {
      double v = j.get<double>();
      // Converting an out-of-range double to an integer is undefined: check first.
      if (std::isfinite(v) && v == std::trunc(v) && v >= static_cast<double>(std::numeric_limits<T>::min()) &&
          v < std::ldexp(1.0, std::numeric_limits<T>::digits)) {
        d = static_cast<T>(v);
        return true;
      }
    }
    reflect_detail::TypeMismatch(c, "an integer", j);
    return false;
  }
  static void Write(const T& s, Json& j, WriteContext&) { j = s; }
};

// Integers in the file are accepted too, as ReadFloatLike takes any JSON number.
template <class T> struct FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> : PlainCopy<T> {
  static const char* TypeName() { return "number"; }
  static bool Read(T& d, const Json& j, ReadContext& c) {
    double v;
    if (!reflect_detail::ReadFloatLike(j, v)) {
      reflect_detail::TypeMismatch(c, "a number", j);
      return false;
    }
    if constexpr (std::is_same_v<T, float>) {
      // Checked before the cast, so 1e39, which a double holds but a float does not, is an error
      // instead of reaching the field.
      if (!reflect_detail::FitsFloat(v)) {
        c.ReportError("number out of range for a float");
        return false;
      }
    }
    d = static_cast<T>(v);
    return true;
  }
  static void Write(const T& s, Json& j, WriteContext&) {
    // Only float needs the shortest-text detour; a double is already the type JSON stores.
    if constexpr (std::is_same_v<T, float>) j = reflect_detail::FloatForJson(s);
    else j = s;
  }
};

template <> struct FieldTraits<std::string> : PlainCopy<std::string> {
  static const char* TypeName() { return "text"; }
  static bool Read(std::string& d, const Json& j, ReadContext& c) {
    if (j.is_string()) { d = j.get<std::string>(); return true; }
    reflect_detail::TypeMismatch(c, "a text", j);
    return false;
  }
  static void Write(const std::string& s, Json& j, WriteContext&) { j = s; }
};

/// Fixed-size float tuples: written as {"x":..} objects, read from objects or arrays.
template <class V, int N> struct FloatTupleTraits : PlainCopy<V> {
  static constexpr const char* kKeys[4] = {"x", "y", "z", "w"};
  static bool Read(V& d, const Json& j, ReadContext& c) {
    // Works on a copy, so a bad element halfway leaves d whole. The copy also supplies the
    // components an object omits: (1, 2, 3) read with {"y": 5} becomes (1, 5, 3).
    V out = d;
    float* f = reinterpret_cast<float*>(&out);
    // The length must match exactly. [1, 2] for a Vector3 falls through to the last message, which
    // names the expected length.
    if (j.is_array() && static_cast<int>(j.size()) == N) {
      for (int i = 0; i < N; ++i) {
        double v;
        if (!reflect_detail::ReadFloatLike(j[i], v) || !reflect_detail::FitsFloat(v)) { reflect_detail::TypeMismatch(c, "a list of numbers", j); return false; }
        f[i] = static_cast<float>(v);
      }
      d = out;
      return true;
    }
    if (j.is_object()) {
      for (int i = 0; i < N; ++i) {
        auto it = j.find(kKeys[i]);
        // Keys are looked up by name, so other keys in the object are passed over without a
        // report, unlike in ReadRecord.
        if (it == j.end()) continue;
        double v;
        if (!reflect_detail::ReadFloatLike(*it, v) || !reflect_detail::FitsFloat(v)) { reflect_detail::TypeMismatch(c, "a number", *it); return false; }
        f[i] = static_cast<float>(v);
      }
      d = out;
      return true;
    }
    reflect_detail::TypeMismatch(c, N == 2 ? "a list of 2 numbers" : N == 3 ? "a list of 3 numbers" : "a list of 4 numbers", j);
    return false;
  }
  static void Write(const V& s, Json& j, WriteContext&) {
    const float* f = reinterpret_cast<const float*>(&s);
    j = Json::object();
    for (int i = 0; i < N; ++i) j[kKeys[i]] = reflect_detail::FloatForJson(f[i]);
  }
};
// The second argument sets how many of kKeys are used, here "x" and "y".
template <> struct FieldTraits<Vector2> : FloatTupleTraits<Vector2, 2> { static const char* TypeName() { return "Vector2"; } };
template <> struct FieldTraits<Vector3> : FloatTupleTraits<Vector3, 3> { static const char* TypeName() { return "Vector3"; } };
template <> struct FieldTraits<Vector4> : FloatTupleTraits<Vector4, 4> { static const char* TypeName() { return "Vector4"; } };
/// Rotations: files may give Euler degrees [x, y, z] or a quaternion [x, y, z, w] / {"x".."w"}.
template <> struct FieldTraits<Quaternion> : PlainCopy<Quaternion> {
  static const char* TypeName() { return "Quaternion"; }
  static bool Read(Quaternion& d, const Json& j, ReadContext& c);
  static void Write(const Quaternion& s, Json& j, WriteContext&);
};

template <class E> struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> : PlainCopy<E> {
  static const char* TypeName() { return "enum"; }
  static bool Read(E& d, const Json& j, ReadContext& c) {
    using U = std::underlying_type_t<E>;
    if (j.is_number_integer()) { d = static_cast<E>(j.get<long long>()); return true; }
    // Without DJ_ENUM names this block is not compiled, and a text then ends in the mismatch
    // below.
    if constexpr (EnumNames<E>::kDefined) {
      if (j.is_string()) {
        const std::string s = j.get<std::string>();
        // A name's position is its value, so the third name reads as 2. The list passed to DJ_ENUM
        // must therefore follow the values from 0 without gaps.
        for (size_t i = 0; i < EnumNames<E>::names.size(); ++i)
          if (s == EnumNames<E>::names[i]) { d = static_cast<E>(static_cast<U>(i)); return true; }
        // Lists the accepted names in the error, so a misspelt value can be corrected from the
        // message alone.
        std::string known;
        for (auto n : EnumNames<E>::names) { if (!known.empty()) known += ", "; known += n; }
        c.ReportError("unknown value \"" + s + "\" (expected one of " + known + ")");
        return false;
      }
    }
    reflect_detail::TypeMismatch(c, "an enumeration value", j);
    return false;
  }
  static void Write(const E& s, Json& j, WriteContext&) {
    using U = std::underlying_type_t<E>;
    if constexpr (EnumNames<E>::kDefined) {
      // A negative value becomes a huge size_t, fails the bounds test and is written as a number,
      // as is a value past the last name. Read takes such numbers back through its integer branch.
      auto i = static_cast<size_t>(static_cast<U>(s));
      if (i < EnumNames<E>::names.size()) { j = EnumNames<E>::names[i]; return; }
    }
    j = static_cast<long long>(static_cast<U>(s));
  }
};

/// References to scene objects, components and assets.
template <class T> struct FieldTraits<Ref<T>> {
  static const char* TypeName() { return "reference"; }
  // Asks the CopyContext which object the copy should name instead of copying slot and generation.
  // The cast is unchecked, so Map must return null or a T. A source whose target was destroyed
  // gives an empty reference.
  static void Copy(Ref<T>& d, const Ref<T>& s, CopyContext& c) {
    T* src = s.get();
    d = src ? static_cast<T*>(c.Map(src)) : nullptr;
  }
  // A JSON null clears the reference, while an unresolved one returns false and leaves d
  // unchanged. The static_cast relies on ResolveReference honouring the type it is given.
  static bool Read(Ref<T>& d, const Json& j, ReadContext& c) {
    if (j.is_null()) { d = nullptr; return true; }
    EngineObject* o = c.ResolveReference(j, T::StaticType());
    if (!o) return false;
    d = static_cast<T*>(o);
    return true;
  }
  // Goes through get(), so a reference to a destroyed object is written the same way as an empty
  // one.
  static void Write(const Ref<T>& s, Json& j, WriteContext& c) { j = c.ReferenceText(s.get()); }
};

/// Lists.
template <class T> struct FieldTraits<std::vector<T>> {
  static const char* TypeName() { return "list"; }
  // Copies element by element, because assigning the whole vector would leave references in it
  // unmapped.
  static void Copy(std::vector<T>& d, const std::vector<T>& s, CopyContext& c) {
    d.resize(s.size());
    for (size_t i = 0; i < s.size(); ++i) FieldTraits<T>::Copy(d[i], s[i], c);
  }
  static bool Read(std::vector<T>& d, const Json& j, ReadContext& c) {
    if (!j.is_array()) { reflect_detail::TypeMismatch(c, "a list", j); return false; }
    // The result has the length of the file's list, so reading 2 elements over 3 drops the last
    // one.
    std::vector<T> out(j.size());
    bool ok = true;
    // back() below needs at least one entry; an empty one makes the path start at the index.
    if (c.fieldPath.empty()) c.fieldPath.emplace_back();  // read outside any file
    for (size_t i = 0; i < j.size(); ++i) {
      // Seeds the element from the old list, so a record that names only some fields keeps the
      // others from the entry at the same index.
      if (i < d.size()) out[i] = d[i];
      std::string& back = c.fieldPath.back();
      size_t keep = back.size();
      // Nested problems are then reported with their index, "Path.points" growing to
      // "Path.points[1]" until the resize cuts it back.
      back += "[" + std::to_string(i) + "]";
      // A bad element keeps its default; the rest still load.
      if (!FieldTraits<T>::Read(out[i], j[i], c)) ok = false;
      back.resize(keep);
    }
    // Replaces the list even when an element failed, so false means partly read, not unchanged.
    d = std::move(out);
    return ok;
  }
  static void Write(const std::vector<T>& s, Json& j, WriteContext& c) {
    j = Json::array();
    for (const T& e : s) {
      Json x;
      FieldTraits<T>::Write(e, x, c);
      j.push_back(std::move(x));
    }
  }
};
template <class T, size_t N> struct FieldTraits<std::array<T, N>> {
  static const char* TypeName() { return "list"; }
  static void Copy(std::array<T, N>& d, const std::array<T, N>& s, CopyContext& c) {
    for (size_t i = 0; i < N; ++i) FieldTraits<T>::Copy(d[i], s[i], c);
  }
  static bool Read(std::array<T, N>& d, const Json& j, ReadContext& c) {
    // A shorter list is accepted and leaves the remaining elements alone; a longer one is rejected
    // before anything is written.
    if (!j.is_array() || j.size() > N) { reflect_detail::TypeMismatch(c, "a list", j); return false; }
    bool ok = true;
    // Read stands on the left of && so that it still runs after an earlier element has failed.
    for (size_t i = 0; i < j.size(); ++i) ok = FieldTraits<T>::Read(d[i], j[i], c) && ok;
    return ok;
  }
  static void Write(const std::array<T, N>& s, Json& j, WriteContext& c) {
    j = Json::array();
    for (const T& e : s) { Json x; FieldTraits<T>::Write(e, x, c); j.push_back(std::move(x)); }
  }
};

/// Records: structs with DJ_RECORD, copied and read field by field.
template <class T> struct HasRecordType {
  // Drops out of overload resolution when U has no StaticType(), leaving the variadic overload.
  // When both fit, the literal 0 prefers the int parameter.
  template <class U> static auto test(int) -> decltype(U::StaticType(), std::true_type{});
  template <class U> static std::false_type test(...);
  // Engine objects have a StaticType() too but are held through Ref, so they are excluded from
  // being treated as values.
  static constexpr bool value = decltype(test<T>(0))::value && !std::is_base_of_v<EngineObject, T>;
};
namespace reflect_detail {
// These are ordinary functions shared by all records, so the TypeInfo passed in must describe the
// object the pointers lead to.
void CopyRecord(const TypeInfo& type, void* d, const void* s, CopyContext& c);
bool ReadRecord(const TypeInfo& type, void* d, const Json& j, ReadContext& c);
void WriteRecord(const TypeInfo& type, const void* s, Json& j, WriteContext& c);
}  // namespace reflect_detail
template <class T> struct FieldTraits<T, std::enable_if_t<HasRecordType<T>::value>> {
  // The pointer stays valid because BuildType's TypeInfo lives for the whole run. The call also
  // builds that TypeInfo if nothing has asked for it yet.
  static const char* TypeName() { return T::StaticType().name.c_str(); }
  static void Copy(T& d, const T& s, CopyContext& c) { reflect_detail::CopyRecord(T::StaticType(), &d, &s, c); }
  static bool Read(T& d, const Json& j, ReadContext& c) { return reflect_detail::ReadRecord(T::StaticType(), &d, j, c); }
  static void Write(const T& s, Json& j, WriteContext& c) { reflect_detail::WriteRecord(T::StaticType(), &s, j, c); }
};

// ---- type builder ----------------------------------------------------------------

template <class T>
class TypeBuilder {
 public:
  // Keeps only a reference, so the builder can be a short-lived local while the TypeInfo it fills
  // lives on.
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  /// An editor field: read from files, copied by Instantiate, dumped.
  template <class C, class F> TypeBuilder& Field(const char* name, F C::*member) { return Add(name, member, false); }
  /// Public state the type computes itself: dumped, optional in files.
  template <class C, class F> TypeBuilder& State(const char* name, F C::*member) { return Add(name, member, true); }

  /// A method callable by name (delayed calls, messages, bound button handlers).
  template <class C> TypeBuilder& Method(const char* name, void (C::*m)()) {
    // The void pointer was made from a T*, so it has to go back to T* before the upcast to C*.
    // Casting straight to C* would give a wrong address whenever the base does not sit at the
    // start of T.
    info_.methods.push_back({name, MethodInfo::Arg::None, [m](void* self, const MethodArg&) { (static_cast<C*>(static_cast<T*>(self))->*m)(); }});
    return *this;
  }
  template <class C> TypeBuilder& Method(const char* name, void (C::*m)(std::string)) { return Method1<C, std::string>(name, m, MethodInfo::Arg::String); }
  // Kept apart from Method1, which declares a local of the argument type and looks it up in the
  // variant; neither works with a reference type. A call without a text passes an empty string.
  template <class C> TypeBuilder& Method(const char* name, void (C::*m)(const std::string&)) {
    info_.methods.push_back({name, MethodInfo::Arg::String, [m](void* self, const MethodArg& a) {
      const std::string* s = std::get_if<std::string>(&a);
      (static_cast<C*>(static_cast<T*>(self))->*m)(s ? *s : std::string());
    }});
    return *this;
  }
  template <class C> TypeBuilder& Method(const char* name, void (C::*m)(int)) { return Method1<C, int>(name, m, MethodInfo::Arg::Int); }
  template <class C> TypeBuilder& Method(const char* name, void (C::*m)(float)) { return Method1<C, float>(name, m, MethodInfo::Arg::Float); }
  template <class C> TypeBuilder& Method(const char* name, void (C::*m)(bool)) { return Method1<C, bool>(name, m, MethodInfo::Arg::Bool); }
  // The method is still called, with null, when the argument is absent, empty or of another type,
  // so it must accept null.
  template <class C, class O> TypeBuilder& Method(const char* name, void (C::*m)(O*)) {
    static_assert(std::is_base_of_v<EngineObject, O>, "object arguments must be engine objects");
    info_.methods.push_back({name, MethodInfo::Arg::Object, [m](void* self, const MethodArg& a) {
      EngineObject* const* p = std::get_if<EngineObject*>(&a);
      EngineObject* o = p ? *p : nullptr;
      O* typed = nullptr;
      // The argument arrives as a plain EngineObject*, and this check is what makes the
      // static_cast to O valid.
      if (o && o->GetType().IsA(O::StaticType())) typed = static_cast<O*>(o);
      (static_cast<C*>(static_cast<T*>(self))->*m)(typed);
    }});
    return *this;
  }

  TypeInfo& info() { return info_; }

 private:
  // Shared by Field and State, which differ only in the flag that WriteRecord tests.
  template <class C, class F> TypeBuilder& Add(const char* name, F C::*member, bool state) {
    static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>, "field must belong to the type or a base");
    FieldInfo f;
    f.name = name;
    // Chosen from the member's declared type, so an unsupported field type is a compile error at
    // the registration.
    f.ops = OpsFor<F>();
    f.isState = state;
    // The instance pointer handed to the accessor is a T*; members of bases are reached
    // through the implicit upcast.
    f.accessor = [member](void* self) -> void* { return &(static_cast<C*>(static_cast<T*>(self))->*member); };
    info_.fields.push_back(std::move(f));
    return *this;
  }
  // Handles arguments passed by value. The call goes ahead even if the variant holds something
  // unusable, with v left at zero, false or an empty string.
  template <class C, class A> TypeBuilder& Method1(const char* name, void (C::*m)(A), MethodInfo::Arg kind) {
    info_.methods.push_back({name, kind, [m](void* self, const MethodArg& a) {
      A v{};
      // An exact match wins. Otherwise only int and float convert into each other: 2 becomes 2.0
      // for a float method, and 2.9 becomes 2 for an int one.
      if (auto p = std::get_if<A>(&a)) v = *p;
      else if constexpr (std::is_same_v<A, float>) { if (auto pi = std::get_if<int>(&a)) v = static_cast<float>(*pi); }
      else if constexpr (std::is_same_v<A, int>) { if (auto pf = std::get_if<float>(&a)) v = static_cast<int>(*pf); }
      (static_cast<C*>(static_cast<T*>(self))->*m)(v);
    }});
    return *this;
  }
  TypeInfo& info_;
};

namespace reflect_detail {
// Finds overrides at compile time: naming a member that T merely inherits from Component gives a
// pointer of type void (Component::*)(), while an override in T or a class between them gives
// another type. A component overriding only Update yields just kUpdate. The three names must be
// accessible here and not overloaded in T, or the expression does not compile.
template <class T> constexpr uint32_t CallbackMask() {
  uint32_t m = 0;
  if constexpr (std::is_base_of_v<Component, T>) {
    if (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= Component::kUpdate;
    if (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) m |= Component::kLateUpdate;
    if (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) m |= Component::kFixedUpdate;
  }
  return m;
}
// Runs once per type, from the static in StaticType(). The base is passed in ready-made, so base
// types are built and registered before the types derived from them.
template <class T> TypeInfo* BuildType(const char* name, TypeInfo::Kind kind, const TypeInfo* base,
                                       void (*reflect)(TypeBuilder<T>&)) {
  auto* info = new TypeInfo();  // lives for the whole run
  info->name = name;
  info->kind = kind;
  info->base = base;
  if constexpr (std::is_base_of_v<EngineObject, T>) {
    // Yields the exact T* that the accessors and method wrappers expect in their void pointer. The
    // cast is unchecked, so o must really be a T.
    info->selfFromObject = [](EngineObject* o) -> void* { return static_cast<T*>(o); };
    // Abstract types and those that need constructor arguments are still registered, but get no
    // create function.
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
      info->create = []() -> EngineObject* { return new T(); };
    }
  }
  info->callbacks = CallbackMask<T>();
  TypeBuilder<T> b(*info);
  if (reflect) reflect(b);
  // Comes after the body has run, so the registry receives a TypeInfo whose fields and methods are
  // complete.
  TypeInfo::Register(info);
  return info;
}
// Anything that is neither a Component nor an Asset counts as a record, including other classes
// derived from EngineObject.
template <class T> constexpr TypeInfo::Kind KindOf() {
  if constexpr (std::is_base_of_v<Component, T>) return TypeInfo::Kind::Component;
  else if constexpr (std::is_base_of_v<Asset, T>) return TypeInfo::Kind::Asset;
  else return TypeInfo::Kind::Record;
}
// Calling the base's StaticType() builds it on demand, so the order in which .cpp files are
// initialised does not matter. Records have no base entry. T::Super must name a registered type.
template <class T> const TypeInfo* BaseTypeOf() {
  if constexpr (std::is_base_of_v<EngineObject, T>) return &T::Super::StaticType();
  else return nullptr;
}
}  // namespace reflect_detail

/// In a .cpp, inside namespace dj: defines T::StaticType() and registers the type.
#define DJ_REGISTER(T)                                                                      \
  static void DjReflect_##T(::dj::TypeBuilder<T>& t);                                       \
  const ::dj::TypeInfo& T::StaticType() {                                                   \
    static const ::dj::TypeInfo* info = ::dj::reflect_detail::BuildType<T>(                 \
        #T, ::dj::reflect_detail::KindOf<T>(), ::dj::reflect_detail::BaseTypeOf<T>(), &DjReflect_##T); \
    return *info;                                                                           \
  }                                                                                         \
  [[maybe_unused]] static const ::dj::TypeInfo& djRegistered_##T = T::StaticType();         \
  static void DjReflect_##T([[maybe_unused]] ::dj::TypeBuilder<T>& t)

// The same expansion serves because KindOf and BaseTypeOf give Record and null for a plain struct.
// T must be an unqualified name, since it is pasted into identifiers; the nested form below takes
// the two parts separately for that reason.
#define DJ_REGISTER_RECORD(T) DJ_REGISTER(T)

/// DJ_REGISTER_RECORD for a record nested in a class (`Outer::Inner`), registered under
/// `Name` (for example "MultiButtonEventManager.EventTarget").
#define DJ_REGISTER_NESTED_RECORD(Outer, Inner, Name)                                              \
  static void DjReflect_##Outer##_##Inner(::dj::TypeBuilder<Outer::Inner>& t);                     \
  const ::dj::TypeInfo& Outer::Inner::StaticType() {                                               \
    static const ::dj::TypeInfo* info = ::dj::reflect_detail::BuildType<Outer::Inner>(             \
        Name, ::dj::TypeInfo::Kind::Record, nullptr, &DjReflect_##Outer##_##Inner);                \
    return *info;                                                                                  \
  }                                                                                                \
  [[maybe_unused]] static const ::dj::TypeInfo& djRegistered_##Outer##_##Inner = Outer::Inner::StaticType(); \
  static void DjReflect_##Outer##_##Inner([[maybe_unused]] ::dj::TypeBuilder<Outer::Inner>& t)

}  // namespace dj

// Colours, rectangles, bounds and curves.
#include "platform/core/ReflectMath.h"
