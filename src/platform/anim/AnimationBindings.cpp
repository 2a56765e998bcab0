// AnimationBindings: a small list searched from the most derived type upwards.
#include "platform/anim/AnimationBindings.h"

#include <mutex>
#include <vector>

#include "platform/core/TypeInfo.h"

namespace dj {

namespace {
// Keeps one program-wide list of setter and getter pairs, keyed by type and property name.
// Register and both lookups hold gMutex while they touch it; Find takes no lock itself, so its
// caller must already hold it.
struct Entry {
  const TypeInfo* type;
  std::string property;
  AnimationBindings::Setter set;
  AnimationBindings::Getter get;
};
std::mutex gMutex;
std::vector<Entry>& Entries() {
  static std::vector<Entry> e;
  return e;
}
const Entry* Find(const TypeInfo& type, std::string_view property) {
  // The base chain is the outer loop, so an entry on a derived type hides a same-named one on its
  // base, whatever the registration order.
  for (const TypeInfo* t = &type; t; t = t->base)
    for (const Entry& e : Entries())
      if (e.type == t && e.property == property) return &e;
  return nullptr;
}
}  // namespace

void AnimationBindings::Register(const TypeInfo& type, std::string property, Setter set, Getter get) {
  std::lock_guard lock(gMutex);
  // Matches the exact type only: registering for a subtype adds an entry and leaves the base's
  // alone.
  for (Entry& e : Entries())
    if (e.type == &type && e.property == property) {
      e.set = set;
      e.get = get;
      return;
    }
  Entries().push_back({&type, std::move(property), set, get});
}

AnimationBindings::Setter AnimationBindings::FindSetter(const TypeInfo& type, std::string_view property) {
  std::lock_guard lock(gMutex);
  const Entry* e = Find(type, property);
  return e ? e->set : nullptr;
}

AnimationBindings::Getter AnimationBindings::FindGetter(const TypeInfo& type, std::string_view property) {
  std::lock_guard lock(gMutex);
  const Entry* e = Find(type, property);
  return e ? e->get : nullptr;
}

}  // namespace dj
