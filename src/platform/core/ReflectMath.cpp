// Readers for colours, rectangles, bounds and curves in files.
#include "platform/core/ReflectMath.h"

namespace dj {
namespace reflect_detail {

namespace {
// Turns parsed JSON into colours, rectangles, bounds and curves, and curves back into JSON. Each
// reader fills a local value and assigns it to the destination only once everything has parsed, so
// a failed read returns false and leaves the caller's data as it was. Num is the shared gate for
// plain numbers: it refuses what ReadFloatLike rejects or what does not fit a float, and leaves
// its output alone on failure. Reporting is left to Num's callers, which know what was expected.
bool Num(const Json& j, float& out) {
  double d;
  if (!ReadFloatLike(j, d) || !FitsFloat(d)) return false;
  out = static_cast<float>(d);
  return true;
}
// Gives 0 to 15 for a hex digit in either case, and -1 for other characters so the caller can
// reject the string.
int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

bool ReadColor(Color& d, const Json& j, ReadContext& c) {
  // Starting from the current value lets the object form omit channels: {"a": 0.5} changes alpha
  // and keeps r, g and b.
  Color out = d;
  float* ch[4] = {&out.r, &out.g, &out.b, &out.a};
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    // Set before the loop so that [1, 0, 0] comes out opaque instead of keeping the old alpha; a
    // fourth element overwrites it.
    out.a = 1;
    for (size_t i = 0; i < j.size(); ++i)
      if (!Num(j[i], *ch[i])) {
        TypeMismatch(c, "a colour", j);
        return false;
      }
    d = out;
    return true;
  }
  if (j.is_object()) {
    const char* keys[4] = {"r", "g", "b", "a"};
    for (int i = 0; i < 4; ++i) {
      auto it = j.find(keys[i]);
      if (it != j.end() && !Num(*it, *ch[i])) {
        TypeMismatch(c, "a number", *it);
        return false;
      }
    }
    d = out;
    return true;
  }
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      float v[4] = {0, 0, 0, 1};
      // i is the offset just before a digit pair: i = 0 reads s[1] and s[2] into v[0], i = 2 reads
      // s[3] and s[4] into v[1]. The accepted lengths, 7 and 9, always leave whole pairs after the
      // '#'. With 7, v[3] keeps its opaque 1.
      for (size_t i = 0; i + 1 < s.size(); i += 2) {
        int hi = Hex(s[i + 1]), lo = Hex(s[i + 2]);
        if (hi < 0 || lo < 0) {
          TypeMismatch(c, "a colour", j);
          return false;
        }
        // "80" gives 8 * 16 + 0 = 128, and 128 / 255 is about 0.502.
        v[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
      }
      d = Color{v[0], v[1], v[2], v[3]};
      return true;
    }
  }
  // Strings and arrays of an unsupported length also end up here.
  TypeMismatch(c, "a colour ({\"r\",\"g\",\"b\",\"a\"}, [r, g, b, a] or \"#RRGGBB\")", j);
  return false;
}

bool ReadRect(Rect& d, const Json& j, ReadContext& c) {
  Rect out = d;
  float* f[4] = {&out.x, &out.y, &out.width, &out.height};
  if (j.is_array() && j.size() == 4) {
    for (size_t i = 0; i < 4; ++i)
      if (!Num(j[i], *f[i])) {
        TypeMismatch(c, "a rectangle", j);
        return false;
      }
    d = out;
    return true;
  }
  if (j.is_object()) {
    const char* keys[4] = {"x", "y", "width", "height"};
    for (int i = 0; i < 4; ++i) {
      auto it = j.find(keys[i]);
      // An absent key keeps the current value, but a key that is present with a bad value fails
      // the whole read.
      if (it != j.end() && !Num(*it, *f[i])) {
        TypeMismatch(c, "a number", *it);
        return false;
      }
    }
    d = out;
    return true;
  }
  TypeMismatch(c, "a rectangle ([x, y, width, height])", j);
  return false;
}

bool ReadBounds(Bounds& d, const Json& j, ReadContext& c) {
  if (!j.is_object()) {
    TypeMismatch(c, "bounds ({\"center\": [..], \"size\": [..]})", j);
    return false;
  }
  // The current centre and size act as defaults, so an object with only "size" resizes the bounds
  // around the same centre.
  Vector3 center = d.center, size = d.size();
  if (auto it = j.find("center"); it != j.end() && !FieldTraits<Vector3>::Read(center, *it, c)) return false;
  if (auto it = j.find("size"); it != j.end() && !FieldTraits<Vector3>::Read(size, *it, c)) return false;
  d = Bounds(center, size);
  return true;
}

bool ReadCurve(AnimationCurve& d, const Json& j, ReadContext& c) {
  if (!j.is_array()) {
    TypeMismatch(c, "a list of keys", j);
    return false;
  }
  // Starts from a fresh curve, so the keys in the file replace the old ones and are not merged
  // with them.
  AnimationCurve out;
  for (const Json& k : j) {
    if (k.is_array() && (k.size() == 2 || k.size() == 4)) {
      float v[4] = {0, 0, 0, 0};
      for (size_t i = 0; i < k.size(); ++i)
        if (!Num(k[i], v[i])) {
          TypeMismatch(c, "a key [time, value]", k);
          return false;
        }
      if (k.size() == 2) out.AddKey(v[0], v[1]);
      else out.AddKey(Keyframe(v[0], v[1], v[2], v[3]));
    } else if (k.is_object()) {
      Keyframe key;
      // One tangent is enough to keep the key as given: with only "inTangent" present, outTangent
      // stays at Keyframe's default and is not smoothed.
      bool hasTangent = k.contains("inTangent") || k.contains("outTangent");
      const char* names[4] = {"time", "value", "inTangent", "outTangent"};
      float* dst[4] = {&key.time, &key.value, &key.inTangent, &key.outTangent};
      for (int i = 0; i < 4; ++i) {
        auto it = k.find(names[i]);
        if (it != k.end() && !Num(*it, *dst[i])) {
          TypeMismatch(c, "a number", *it);
          return false;
        }
      }
      if (hasTangent) out.AddKey(key);
      else out.AddKey(key.time, key.value);
    } else {
      TypeMismatch(c, "a key", k);
      return false;
    }
  }
  d = std::move(out);
  return true;
}

// Writes both tangents for each key, so ReadCurve takes its full-keyframe path on reload. Without
// them it would add the key by time and value, and the stored tangents would be lost.
void WriteCurve(const AnimationCurve& s, Json& j) {
  j = Json::array();
  for (const Keyframe& k : s.keys()) {
    Json o = Json::object();
    o["time"] = FloatForJson(k.time);
    o["value"] = FloatForJson(k.value);
    o["inTangent"] = FloatForJson(k.inTangent);
    o["outTangent"] = FloatForJson(k.outTangent);
    j.push_back(std::move(o));
  }
}

}  // namespace reflect_detail
}  // namespace dj
