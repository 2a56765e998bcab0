// Shared pieces of field reading and writing: type names in messages, records, rotations.
#include "platform/core/Reflect.h"

#include <charconv>
#include <cmath>

namespace dj {

namespace reflect_detail {

// Moves records and rotations between memory and JSON, using the field tables that registration
// filled. ReadRecord, WriteRecord and CopyRecord walk a TypeInfo and call each field's ops on its
// address inside the instance, so nested records recurse back into them. Read problems are
// reported to the ReadContext, whose fieldPath names the spot, while false travels up to the
// caller. Floats pass through their shortest text on the way out.
double FloatForJson(float f) {
  if (!std::isfinite(f)) return static_cast<double>(f);
  char buf[32];
  // With no precision given, to_chars yields the shortest digits that identify this float: 0.1f
  // becomes "0.1", which parses to the double 0.1, where a plain cast would give
  // 0.10000000149011612.
  auto r = std::to_chars(buf, buf + sizeof(buf), f);
  double d = 0;
  std::from_chars(buf, r.ptr, d);
  return d;
}

std::string JsonTypeName(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return j.get<bool>() ? "true" : "false";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return "the number " + j.dump();
    case Json::value_t::string: {
      std::string s = j.get<std::string>();
      // Keeps messages short when a long text sits where another type was expected.
      if (s.size() > 40) s = s.substr(0, 40) + "...";
      return "\"" + s + "\"";
    }
    case Json::value_t::array: return "a list";
    case Json::value_t::object: return "an object";
    default: return "an unreadable value";
  }
}

void TypeMismatch(ReadContext& ctx, const char* expected, const Json& got) {
  ctx.ReportError(std::string("expected ") + expected + ", got " + JsonTypeName(got));
}

// Leaves out unset on false, and callers pass an uninitialised double, so they must test the
// result before using it.
bool ReadFloatLike(const Json& j, double& out) {
  if (j.is_number()) {
    out = j.get<double>();
    return true;
  }
  return false;
}

// Goes through each field's own copy instead of a bytewise one, so references inside the record
// are mapped by the CopyContext.
void CopyRecord(const TypeInfo& type, void* d, const void* s, CopyContext& c) {
  type.ForEachField([&](const FieldInfo& f, const TypeInfo&) { f.ops->copy(f.Address(d), f.Address(const_cast<void*>(s)), c); });
}

bool ReadRecord(const TypeInfo& type, void* d, const Json& j, ReadContext& c) {
  if (!j.is_object()) {
    TypeMismatch(c, "an object", j);
    return false;
  }
  // A bad key only clears ok and the rest are still read, so d may be partly updated when this
  // returns false. Fields the file does not mention keep their values.
  bool ok = true;
  if (c.fieldPath.empty()) c.fieldPath.push_back(type.name);  // read outside any file
  for (auto it = j.begin(); it != j.end(); ++it) {
    const FieldInfo* f = type.FindField(it.key());
    std::string& back = c.fieldPath.back();
    // Nested readers extend the same string, so it is cut back to its old length after each key:
    // "Enemy" becomes "Enemy.speed", then "Enemy" again.
    size_t keep = back.size();
    back += "." + it.key();
    if (!f) {
      c.ReportError("unknown field '" + it.key() + "' of " + type.name);
      ok = false;
    } else if (!f->ops->read(f->Address(d), it.value(), c)) {
      ok = false;
    }
    back.resize(keep);
  }
  return ok;
}

void WriteRecord(const TypeInfo& type, const void* s, Json& j, WriteContext& c) {
  j = Json::object();
  type.ForEachField([&](const FieldInfo& f, const TypeInfo&) {
    // State fields are left out unless the caller asks for them.
    if (f.isState && !c.includeState) return;
    Json v;
    f.ops->write(f.Address(const_cast<void*>(s)), v, c);
    j[f.name] = std::move(v);
  });
}

}  // namespace reflect_detail

bool FieldTraits<Quaternion>::Read(Quaternion& d, const Json& j, ReadContext& c) {
  auto num = [](const Json& v, float& out) {
    double x;
    if (!reflect_detail::ReadFloatLike(v, x) || !reflect_detail::FitsFloat(x)) return false;
    out = static_cast<float>(x);
    return true;
  };
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    float v[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < j.size(); ++i)
      if (!num(j[i], v[i])) {
        reflect_detail::TypeMismatch(c, "a list of numbers", j);
        return false;
      }
    // Three numbers are Euler degrees, four are x, y, z, w. d is assigned only after every element
    // has parsed.
    d = j.size() == 3 ? Quaternion::Euler(v[0], v[1], v[2]) : Quaternion::Normalize({v[0], v[1], v[2], v[3]});
    return true;
  }
  if (j.is_object()) {
    // Starts from the current rotation so that missing keys keep their component: an identity
    // target with {"y": 1} gives 0, 1, 0, 1 before Normalize.
    float v[4] = {d.x, d.y, d.z, d.w};
    const char* keys[4] = {"x", "y", "z", "w"};
    for (int i = 0; i < 4; ++i) {
      auto it = j.find(keys[i]);
      if (it != j.end() && !num(*it, v[i])) {
        reflect_detail::TypeMismatch(c, "a number", *it);
        return false;
      }
    }
    d = Quaternion::Normalize({v[0], v[1], v[2], v[3]});
    return true;
  }
  reflect_detail::TypeMismatch(c, "a rotation ([x, y, z] degrees or [x, y, z, w])", j);
  return false;
}

void FieldTraits<Quaternion>::Write(const Quaternion& s, Json& j, WriteContext&) {
  j = Json::object();
  j["x"] = reflect_detail::FloatForJson(s.x);
  j["y"] = reflect_detail::FloatForJson(s.y);
  j["z"] = reflect_detail::FloatForJson(s.z);
  j["w"] = reflect_detail::FloatForJson(s.w);
}

}  // namespace dj
