// Components the UI tests bind handlers to and receive pointer events with.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/EventHandlers.h"

namespace dj {

// The header uses Button only through a pointer, so a declaration is enough; the method that reads
// from it is defined in the source file.
class Button;

/// Records calls of its registered methods ("Ping", "Say", "Level", "Volume", "Flag", "Pick").
class ClickProbe : public Component {
  DJ_TYPE(ClickProbe, Component)
 public:
  // Entries stay in call order, with the argument after a colon, so one comparison checks order,
  // method and value together.
  std::vector<std::string> calls;
  void Ping() { calls.push_back("Ping"); }
  void Say(std::string s) { calls.push_back("Say:" + s); }
  void Level(int i) { calls.push_back("Level:" + std::to_string(i)); }
  // std::to_string prints six decimals, so 0.5 is recorded as "Volume:0.500000".
  void Volume(float f) { calls.push_back("Volume:" + std::to_string(f)); }
  void Flag(bool b) { calls.push_back(b ? "Flag:true" : "Flag:false"); }
  void Pick(Button* b);
};

/// Records every pointer event it receives: "down -1 (x,y)", "drag 0 (x,y) d(dx,dy)", ...
class PointerProbe : public Component,
                     public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler,
                     public IPointerEnterHandler, public IPointerExitHandler, public IBeginDragHandler,
                     public IDragHandler, public IEndDragHandler {
  DJ_TYPE(PointerProbe, Component)
 public:
  struct Event {
    std::string kind;
    int pointerId;
    Vector2 position, delta;
  };
  // Events stay in the order they arrived, hover included; nothing is merged or dropped.
  std::vector<Event> events;
  // Matches the whole kind, so "drag" does not count "begin" or "end".
  int Count(const std::string& kind) const;
  std::vector<std::string> Kinds() const;

  void OnPointerDown(PointerEventData& d) override { Add("down", d); }
  void OnPointerUp(PointerEventData& d) override { Add("up", d); }
  void OnPointerClick(PointerEventData& d) override { Add("click", d); }
  void OnPointerEnter(PointerEventData& d) override { Add("enter", d); }
  void OnPointerExit(PointerEventData& d) override { Add("exit", d); }
  void OnBeginDrag(PointerEventData& d) override { Add("begin", d); }
  void OnDrag(PointerEventData& d) override { Add("drag", d); }
  void OnEndDrag(PointerEventData& d) override { Add("end", d); }

 private:
  // Copies the values out of the event data, so later changes to it do not alter the record.
  void Add(const char* kind, const PointerEventData& d) { events.push_back({kind, d.pointerId, d.position, d.delta}); }
};

}  // namespace dj
