// EventSystem: turns pointers into UI events once a frame. Pointers are the mouse
// (ids −1 left, −2 right, −3 middle; hover follows the mouse) and every touch (its finger
// id), each with its own press, drag and hover state, so several fingers work several
// widgets at once. Per pointer and frame: press (down, then potential drag), movement
// (enter/exit), drag (begin after pixelDragThreshold, then drag with the frame's delta),
// release (up, click when released over the pressed handler without dragging, drop,
// end drag). The selected object gets update-selected every frame.
#pragma once

#include <map>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/UIGraph.h"

namespace dj {

class SceneObject;

class EventSystem {
 public:
  EventSystem();
  ~EventSystem();
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  /// The event system of the running UI module, or null.
  static EventSystem* current();

  /// Pixels a pointer moves from its press before a drag begins.
  int pixelDragThreshold = 10;

  SceneObject* currentSelectedGameObject() const { return selected_.get(); }
  /// Deselects the old object and selects the new one (null clears).
  void SetSelectedGameObject(SceneObject* object);

  /// One frame of pointer processing against the draw list of this frame.
  void Process(const std::vector<UIElement>& elements);
  /// True when the pointer is over a UI raycast target this frame.
  bool IsPointerOverGameObject(int pointerId = PointerEventData::kMouseLeft) const;
  /// The state of a pointer (null when it is not down or tracked).
  const PointerEventData* pointer(int pointerId) const;
  /// Forgets every pointer (after a scene change).
  void Reset();

 private:
  void ProcessPress(PointerEventData& data, bool pressed, bool released, SceneObject* hit, bool touch);
  void ProcessMove(PointerEventData& data, SceneObject* hit);
  void ProcessDrag(PointerEventData& data);
  void HandleEnterExit(PointerEventData& data, SceneObject* target);

  std::map<int, PointerEventData> pointers_;
  Ref<SceneObject> selected_;
  bool selecting_ = false;
  bool mouseUsed_ = false;
  EventSystem* previous_ = nullptr;
};

}  // namespace dj
