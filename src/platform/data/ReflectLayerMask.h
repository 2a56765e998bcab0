// ReflectLayerMask.h: field support for LayerMask (query and filter masks in components).
// A .cpp that registers (DJ_REGISTER) a LayerMask field must include this header; without
// it the field does not compile ("incomplete FieldTraits<LayerMask>").
//
//   in files: a bit mask number (2304), or a list of layer names ["Default", "ZVK_Vehicle"]
//   written:  the bit mask number
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Layers.h"
#include "platform/core/Reflect.h"

namespace dj {

template <> struct FieldTraits<LayerMask> : PlainCopy<LayerMask> {
  static const char* TypeName() { return "LayerMask"; }
  static bool Read(LayerMask& d, const Json& j, ReadContext& c) {
    if (j.is_number_unsigned() || (j.is_number_integer() && j.get<long long>() >= 0)) {
      unsigned long long v = j.get<unsigned long long>();
      if (v > 0xffffffffull) {
        c.ReportError("layer mask out of range");
        return false;
      }
      d = LayerMask(static_cast<uint32_t>(v));
      return true;
    }
    if (j.is_array()) {
      uint32_t v = 0;
      for (const Json& e : j) {
        int layer = e.is_string() ? Layers::NameToLayer(e.get_ref<const std::string&>()) : -1;
        if (layer < 0) {
          c.ReportError("unknown layer " + reflect_detail::JsonTypeName(e));
          return false;
        }
        v |= 1u << layer;
      }
      d = LayerMask(v);
      return true;
    }
    reflect_detail::TypeMismatch(c, "a layer mask (a number or a list of layer names)", j);
    return false;
  }
  static void Write(const LayerMask& s, Json& j, WriteContext&) { j = s.value; }
};

}  // namespace dj
