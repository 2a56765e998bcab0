// Force-included into every C++ file of the fuzz build (clang), and only there.
//
// `Ref<T> == T*` is ambiguous under clang: the member operator==(const T*) needs a
// qualification conversion of the pointer, the built-in pointer comparison a conversion of
// the Ref, and neither wins (GCC picks the member). This exact match settles it with the
// same meaning, so the game's code builds with clang as it is. The lasting fix is an
// `operator==(T*)` member of Ref (src/platform/core/Handle.h), after which this file goes.
#pragma once

namespace dj {
template <class T>
class Ref;
template <class T>
bool operator==(const Ref<T>& ref, T* p) {
  return ref.get() == p;
}
}  // namespace dj
