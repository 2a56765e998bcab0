// JsonRecord: plain records (DJ_RECORD types) to and from JSON text. Keys are the field
// names in declaration order; colours are {"r","g","b","a"}, booleans true/false, ints
// and floats numbers (floats in shortest round-trip text), enums their value names,
// nested records objects and lists arrays.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "platform/core/Result.h"
#include "platform/core/TypeInfo.h"

namespace dj {

class JsonRecord {
 public:
  /// Compact JSON text of `record`.
  template <class T> static std::string ToJson(const T& record) { return ToJson(T::StaticType(), &record); }
  /// Fills the fields whose keys are present and keeps the others. Keys the type does
  /// not declare are ignored (so texts written by other versions still load). Invalid
  /// text, a value of the wrong type, a number beyond float range or a dangling reference
  /// returns an error naming it and leaves `record` unchanged: the text is read into a
  /// copy first.
  template <class T> static Status FromJson(T& record, std::string_view text) {
    T copy = record;
    Status s = FromJson(T::StaticType(), &copy, text);
    if (s) record = std::move(copy);
    return s;
  }

  static std::string ToJson(const TypeInfo& type, const void* record);
  static Json ToJsonValue(const TypeInfo& type, const void* record);
  /// Reads into `record` directly (on failure it may be partly filled; use the template).
  static Status FromJson(const TypeInfo& type, void* record, std::string_view text);
};

}  // namespace dj
