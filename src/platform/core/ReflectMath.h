// Field support for colours, rectangles, bounds and keyframe curves. Reflect.h includes
// this, so registering a field of these types needs nothing more.
#pragma once

#include "platform/core/Reflect.h"
#include "platform/core/math/AnimationCurve.h"
#include "platform/core/math/Bounds.h"
#include "platform/core/math/Color.h"
#include "platform/core/math/Rect.h"

namespace dj {

namespace reflect_detail {
bool ReadColor(Color& d, const Json& j, ReadContext& c);
bool ReadRect(Rect& d, const Json& j, ReadContext& c);
bool ReadBounds(Bounds& d, const Json& j, ReadContext& c);
bool ReadCurve(AnimationCurve& d, const Json& j, ReadContext& c);
void WriteCurve(const AnimationCurve& s, Json& j);
}  // namespace reflect_detail

/// Colours: {"r","g","b","a"} (missing channels keep their value), [r, g, b(, a)] or "#RRGGBB(AA)".
template <> struct FieldTraits<Color> : PlainCopy<Color> {
  static const char* TypeName() { return "Color"; }
  static bool Read(Color& d, const Json& j, ReadContext& c) { return reflect_detail::ReadColor(d, j, c); }
  static void Write(const Color& s, Json& j, WriteContext&) {
    j = Json::object();
    j["r"] = reflect_detail::FloatForJson(s.r);
    j["g"] = reflect_detail::FloatForJson(s.g);
    j["b"] = reflect_detail::FloatForJson(s.b);
    j["a"] = reflect_detail::FloatForJson(s.a);
  }
};

/// Rectangles: {"x","y","width","height"} or [x, y, width, height].
template <> struct FieldTraits<Rect> : PlainCopy<Rect> {
  static const char* TypeName() { return "Rect"; }
  static bool Read(Rect& d, const Json& j, ReadContext& c) { return reflect_detail::ReadRect(d, j, c); }
  static void Write(const Rect& s, Json& j, WriteContext&) {
    j = Json::object();
    j["x"] = reflect_detail::FloatForJson(s.x);
    j["y"] = reflect_detail::FloatForJson(s.y);
    j["width"] = reflect_detail::FloatForJson(s.width);
    j["height"] = reflect_detail::FloatForJson(s.height);
  }
};

/// Bounds: {"center": [..], "size": [..]}.
template <> struct FieldTraits<Bounds> : PlainCopy<Bounds> {
  static const char* TypeName() { return "Bounds"; }
  static bool Read(Bounds& d, const Json& j, ReadContext& c) { return reflect_detail::ReadBounds(d, j, c); }
  static void Write(const Bounds& s, Json& j, WriteContext& w) {
    j = Json::object();
    FieldTraits<Vector3>::Write(s.center, j["center"], w);
    FieldTraits<Vector3>::Write(s.size(), j["size"], w);
  }
};

/// Curves: a list of keys, each {"time","value","inTangent","outTangent"} or [time, value]
/// or [time, value, in, out]. Keys given by time and value only get the curve's default
/// (auto-smooth) tangents.
template <> struct FieldTraits<AnimationCurve> : PlainCopy<AnimationCurve> {
  static const char* TypeName() { return "AnimationCurve"; }
  static bool Read(AnimationCurve& d, const Json& j, ReadContext& c) { return reflect_detail::ReadCurve(d, j, c); }
  static void Write(const AnimationCurve& s, Json& j, WriteContext&) { reflect_detail::WriteCurve(s, j); }
};

}  // namespace dj
