// Field support for UIEvent: a scene file gives an event as a list of persistent calls.
// Include after platform/core/Reflect.h in .cpp files that register widgets.
#pragma once

#include "platform/core/Reflect.h"
#include "platform/ui/UIEvent.h"

namespace dj {

template <class... Args> struct FieldTraits<UIEvent<Args...>> {
  using List = std::vector<PersistentCall>;
  static const char* TypeName() { return "event"; }
  static void Copy(UIEvent<Args...>& d, const UIEvent<Args...>& s, CopyContext& c) {
    FieldTraits<List>::Copy(d.persistentCalls, s.persistentCalls, c);
  }
  static bool Read(UIEvent<Args...>& d, const Json& j, ReadContext& c) { return FieldTraits<List>::Read(d.persistentCalls, j, c); }
  static void Write(const UIEvent<Args...>& s, Json& j, WriteContext& c) { FieldTraits<List>::Write(s.persistentCalls, j, c); }
};

}  // namespace dj
