// EnumNames: value names of enums for files, dumps and saved texts ("FWD", "RWD", ...).
// Declare with DJ_ENUM(Type, "A", "B", ...) at namespace dj scope, next to the enum.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <type_traits>

namespace dj {

template <class E> struct EnumNames {
  static constexpr bool kDefined = false;
};

/// The name of an enum value, or its number as text when unnamed.
template <class E> std::string EnumName(E v) {
  using U = std::underlying_type_t<E>;
  if constexpr (EnumNames<E>::kDefined) {
    auto i = static_cast<size_t>(static_cast<U>(v));
    if (i < EnumNames<E>::names.size()) return std::string(EnumNames<E>::names[i]);
  }
  return std::to_string(static_cast<long long>(static_cast<U>(v)));
}

/// Parses a value name; false (out unchanged) when unknown.
template <class E> bool EnumParse(std::string_view s, E& out) {
  using U = std::underlying_type_t<E>;
  if constexpr (EnumNames<E>::kDefined) {
    for (size_t i = 0; i < EnumNames<E>::names.size(); ++i)
      if (s == EnumNames<E>::names[i]) { out = static_cast<E>(static_cast<U>(i)); return true; }
  }
  return false;
}

/// At namespace dj scope: value names of an enum, in order from 0.
#define DJ_ENUM(E, ...)                                     \
  template <> struct EnumNames<E> {                         \
    static constexpr bool kDefined = true;                  \
    static constexpr std::array names = {__VA_ARGS__};      \
  }

}  // namespace dj
