// UIEvent: the event of a widget (a button's onClick, a slider's onValueChanged). It keeps
// the handlers bound in scene files (persistent calls, copied with the object) apart from
// the handlers code adds at run time: RemoveAllListeners() removes only the latter.
// Raising calls the persistent calls first, then the code-added listeners, over a
// snapshot (a handler that adds or removes listeners affects the next raise).
// Instantiating an object copies the persistent calls only (see UIEventReflect.h).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/ui/PersistentCall.h"

namespace dj {

namespace ui_detail {
template <class T> MethodArg ToMethodArg(const T& v) {
  if constexpr (std::is_same_v<T, float> || std::is_same_v<T, int> || std::is_same_v<T, bool> ||
                std::is_same_v<T, std::string>)
    return MethodArg(v);
  else
    return MethodArg();
}
}  // namespace ui_detail

template <class... Args>
class UIEvent {
 public:
  using Listener = std::function<void(Args...)>;

  /// Handlers from the scene file.
  std::vector<PersistentCall> persistentCalls;

  /// Adds a code handler; returns an id for RemoveListener. `owner` lets RemoveListeners
  /// drop everything one object added.
  uint64_t AddListener(Listener fn, const void* owner = nullptr) {
    uint64_t id = ++nextId_;
    listeners_.push_back(std::make_shared<Entry>(Entry{id, owner, std::move(fn)}));
    return id;
  }
  void RemoveListener(uint64_t id) { std::erase_if(listeners_, [&](const auto& e) { return e->id == id; }); }
  void RemoveListeners(const void* owner) { std::erase_if(listeners_, [&](const auto& e) { return e->owner == owner; }); }
  /// Removes every code-added handler; the persistent (scene-bound) ones stay.
  void RemoveAllListeners() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }
  size_t persistentCount() const { return persistentCalls.size(); }

  /// `owner` names the widget in error lines.
  void Invoke(Args... args, const EngineObject* owner = nullptr, const char* name = "event") const {
    MethodArg dynamic;
    if constexpr (sizeof...(Args) == 1) dynamic = (ui_detail::ToMethodArg(args), ...);
    std::vector<PersistentCall> calls = persistentCalls;  // a handler may change the list
    auto snapshot = listeners_;
    for (const PersistentCall& c : calls) c.Invoke(dynamic, name, owner);
    for (const auto& e : snapshot) e->fn(args...);
  }

 private:
  struct Entry {
    uint64_t id;
    const void* owner;
    Listener fn;
  };
  std::vector<std::shared_ptr<Entry>> listeners_;
  uint64_t nextId_ = 0;
};

}  // namespace dj
