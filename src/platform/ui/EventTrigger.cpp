// Event triggers.
#include "platform/ui/EventTrigger.h"

#include "platform/core/Reflect.h"
#include "platform/ui/UIEventReflect.h"

namespace dj {

// Stores handlers as entries, each pairing an event type with a callback list, and Run invokes
// every entry whose type matches. Entries loaded through the registered fields and those created
// by AddListener share the same list.
DJ_REGISTER_RECORD(EventTriggerEntry) {
  t.Field("eventID", &EventTriggerEntry::eventID);
  t.Field("callback", &EventTriggerEntry::callback);
}

DJ_REGISTER(EventTrigger) { t.Field("triggers", &EventTrigger::triggers); }

uint64_t EventTrigger::AddListener(EventTriggerType type, std::function<void(PointerEventData&)> fn, const void* owner) {
  EventTriggerEntry* entry = nullptr;
  // Reuses an existing entry of this type, the last one if there are several, and appends a new
  // one only when none matches.
  for (EventTriggerEntry& e : triggers)
    if (e.eventID == type) entry = &e;
  if (!entry) {
    triggers.push_back({});
    entry = &triggers.back();
    entry->eventID = type;
  }
  return entry->callback.AddListener(
      [fn = std::move(fn)](BaseEventData* d) {
        if (auto* p = dynamic_cast<PointerEventData*>(d)) fn(*p);
      },
      owner);
}

void EventTrigger::RemoveAllListeners() {
  for (EventTriggerEntry& e : triggers) e.callback.RemoveAllListeners();
}

void EventTrigger::Run(EventTriggerType type, BaseEventData& data) {
  // A handler may add entries: walk by index over the entries present now.
  size_t n = triggers.size();
  for (size_t i = 0; i < n && i < triggers.size(); ++i)
    if (triggers[i].eventID == type) triggers[i].callback.Invoke(&data, this, "trigger");
}

}  // namespace dj
