// EventTrigger: handlers for any pointer or selection event, added by code at run time
// (AddListener) or bound in the scene file (triggers). Like any component implementing
// every handler, it takes all events for its object: a parent does not see them.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/UIEvent.h"

namespace dj {

enum class EventTriggerType {
  PointerEnter, PointerExit, PointerDown, PointerUp, PointerClick, Drag, Drop, Scroll,
  UpdateSelected, Select, Deselect, InitializePotentialDrag, BeginDrag, EndDrag
};
DJ_ENUM(EventTriggerType, "PointerEnter", "PointerExit", "PointerDown", "PointerUp", "PointerClick", "Drag", "Drop",
        "Scroll", "UpdateSelected", "Select", "Deselect", "InitializePotentialDrag", "BeginDrag", "EndDrag");

/// One event of a trigger and its handlers.
struct EventTriggerEntry {
  DJ_RECORD(EventTriggerEntry)
  EventTriggerType eventID = EventTriggerType::PointerClick;
  UIEvent<BaseEventData*> callback;
};

class EventTrigger : public Component,
                     public IPointerEnterHandler, public IPointerExitHandler, public IPointerDownHandler,
                     public IPointerUpHandler, public IPointerClickHandler, public IInitializePotentialDragHandler,
                     public IBeginDragHandler, public IDragHandler, public IEndDragHandler, public IDropHandler,
                     public IScrollHandler, public ISelectHandler, public IDeselectHandler,
                     public IUpdateSelectedHandler {
  DJ_TYPE(EventTrigger, Component)
 public:
  std::vector<EventTriggerEntry> triggers;

  /// Adds a code handler for a pointer event (for selection events the data is a
  /// PointerEventData only when one caused them; the handler is then skipped otherwise).
  uint64_t AddListener(EventTriggerType type, std::function<void(PointerEventData&)> fn, const void* owner = nullptr);
  /// Removes every code-added handler (scene-bound ones stay).
  void RemoveAllListeners();

  void OnPointerEnter(PointerEventData& d) override { Run(EventTriggerType::PointerEnter, d); }
  void OnPointerExit(PointerEventData& d) override { Run(EventTriggerType::PointerExit, d); }
  void OnPointerDown(PointerEventData& d) override { Run(EventTriggerType::PointerDown, d); }
  void OnPointerUp(PointerEventData& d) override { Run(EventTriggerType::PointerUp, d); }
  void OnPointerClick(PointerEventData& d) override { Run(EventTriggerType::PointerClick, d); }
  void OnInitializePotentialDrag(PointerEventData& d) override { Run(EventTriggerType::InitializePotentialDrag, d); }
  void OnBeginDrag(PointerEventData& d) override { Run(EventTriggerType::BeginDrag, d); }
  void OnDrag(PointerEventData& d) override { Run(EventTriggerType::Drag, d); }
  void OnEndDrag(PointerEventData& d) override { Run(EventTriggerType::EndDrag, d); }
  void OnDrop(PointerEventData& d) override { Run(EventTriggerType::Drop, d); }
  void OnScroll(PointerEventData& d) override { Run(EventTriggerType::Scroll, d); }
  void OnSelect(BaseEventData& d) override { Run(EventTriggerType::Select, d); }
  void OnDeselect(BaseEventData& d) override { Run(EventTriggerType::Deselect, d); }
  void OnUpdateSelected(BaseEventData& d) override { Run(EventTriggerType::UpdateSelected, d); }

 private:
  void Run(EventTriggerType type, BaseEventData& data);
};

}  // namespace dj
