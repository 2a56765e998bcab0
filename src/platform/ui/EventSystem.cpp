// Pointer processing: press, move, drag and release for the mouse and each touch.
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/ui/ExecuteEvents.h"

namespace dj {

namespace {
// Turns each frame's touches and mouse state into handler calls on scene objects. Process raycasts
// each pointer's position, then runs ProcessPress, ProcessMove and ProcessDrag on that pointer's
// entry in pointers_, which carries press, drag and hover state from one frame to the next. The
// steps depend on this order: the press stores the drag target that ProcessDrag later reads.
// Selection is a single object shared by all pointers, and it is updated after them. The newest
// EventSystem is the current one.
EventSystem* gCurrent = nullptr;
constexpr float kDoubleClickSeconds = 0.3f;

SceneObject* Parent(SceneObject* o) {
  Transform* p = o ? o->transform().parent() : nullptr;
  return p ? p->gameObject() : nullptr;
}
}  // namespace

// Systems nest: the constructor remembers the one that was current, and destroying the current
// system makes that one current again.
EventSystem::EventSystem() : previous_(gCurrent) { gCurrent = this; }
EventSystem::~EventSystem() {
  if (gCurrent == this) gCurrent = previous_;
}

EventSystem* EventSystem::current() { return gCurrent; }

void EventSystem::Reset() {
  // State is dropped silently: no exit, up, end-drag or deselect handlers run. Mouse entries are
  // created again by the next Process.
  pointers_.clear();
  selected_ = nullptr;
}

void EventSystem::SetSelectedGameObject(SceneObject* object) {
  // The flag makes a call from inside an OnDeselect or OnSelect handler do nothing, so handlers
  // cannot recurse or change the selection halfway through. OnDeselect still sees the old object
  // as selected, while OnSelect sees the new one.
  if (selecting_ || object == selected_.get()) return;
  selecting_ = true;
  BaseEventData data;
  if (SceneObject* old = selected_.get())
    ExecuteEvents::Execute<IDeselectHandler>(old, data, [](IDeselectHandler& h, BaseEventData& d) { h.OnDeselect(d); });
  selected_ = object;
  data.selectedObject = object;
  if (object) ExecuteEvents::Execute<ISelectHandler>(object, data, [](ISelectHandler& h, BaseEventData& d) { h.OnSelect(d); });
  selecting_ = false;
}

// The result points into the map. Adding other pointers leaves it valid, but a touch's entry is
// erased at the end of the Process call that sees its release, so don't keep it across frames.
const PointerEventData* EventSystem::pointer(int id) const {
  auto it = pointers_.find(id);
  return it == pointers_.end() ? nullptr : &it->second;
}

// Answers from the raycast stored by the last Process call, so it is false for a pointer with no
// entry, such as a lifted finger.
bool EventSystem::IsPointerOverGameObject(int id) const {
  const PointerEventData* p = pointer(id);
  return p && p->pointerCurrentRaycast.get();
}

// Hover covers the target and all its ancestors. Moving from child B to child C of the same parent
// A compares the old list [B, A] with the chain [C, A]: B gets an exit, C an enter, and A neither.
// A null target gives an empty chain, so everything still hovered is exited.
void EventSystem::HandleEnterExit(PointerEventData& data, SceneObject* target) {
  if (target && target == data.pointerEnter.get()) return;
  std::vector<SceneObject*> chain;
  for (SceneObject* o = target; o; o = Parent(o)) chain.push_back(o);
  // Exit what the pointer left (deepest first), enter what it reached (deepest first).
  std::vector<Ref<SceneObject>> old = data.hovered;
  for (Ref<SceneObject>& r : old) {
    SceneObject* o = r.get();
    if (!o || std::find(chain.begin(), chain.end(), o) != chain.end()) continue;
    ExecuteEvents::Execute<IPointerExitHandler>(o, data, [](IPointerExitHandler& h, PointerEventData& d) { h.OnPointerExit(d); });
  }
  std::vector<Ref<SceneObject>> now;
  for (SceneObject* o : chain) {
    bool was = std::any_of(old.begin(), old.end(), [&](const Ref<SceneObject>& r) { return r.get() == o; });
    if (!was) ExecuteEvents::Execute<IPointerEnterHandler>(o, data, [](IPointerEnterHandler& h, PointerEventData& d) { h.OnPointerEnter(d); });
    now.emplace_back(o);
  }
  data.hovered = std::move(now);
  data.pointerEnter = target;
}

// Press and release may both be true in one frame. The press block comes first so that the release
// finds the pointerPress it has just stored.
void EventSystem::ProcessPress(PointerEventData& data, bool pressed, bool released, SceneObject* hit, bool touch) {
  if (pressed) {
    data.eligibleForClick = true;
    data.delta = {};
    data.dragging = false;
    data.useDragThreshold = true;
    data.pressPosition = data.position;
    // Pressing somewhere that cannot be selected clears the selection.
    if (ExecuteEvents::GetEventHandler<ISelectHandler>(hit) != selected_.get()) SetSelectedGameObject(nullptr);
    // A finger has no hover before it lands, so its enter is sent here, ahead of the down event.
    if (touch) HandleEnterExit(data, hit);
    SceneObject* pressedObject = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        hit, data, [](IPointerDownHandler& h, PointerEventData& d) { h.OnPointerDown(d); });
    // With no down handler in the hierarchy, the nearest click handler becomes the pressed object,
    // so a widget that handles only clicks can still be clicked.
    if (!pressedObject) pressedObject = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    float now = Time::unscaledTime();
    if (pressedObject && pressedObject == data.pointerPress.get() && now - data.clickTime < kDoubleClickSeconds) ++data.clickCount;
    else data.clickCount = 1;
    data.clickTime = now;
    data.pointerPress = pressedObject;
    data.rawPointerPress = hit;
    // Looked up separately from the pressed object: pressing a button inside a draggable parent
    // stores the button in pointerPress and the parent in pointerDrag.
    data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(hit);
    if (SceneObject* drag = data.pointerDrag.get())
      ExecuteEvents::Execute<IInitializePotentialDragHandler>(
          drag, data, [](IInitializePotentialDragHandler& h, PointerEventData& d) { h.OnInitializePotentialDrag(d); });
  }
  if (released) {
    if (SceneObject* p = data.pointerPress.get())
      ExecuteEvents::Execute<IPointerUpHandler>(p, data, [](IPointerUpHandler& h, PointerEventData& d) { h.OnPointerUp(d); });
    // A click needs the nearest click handler under the release to be the pressed object itself.
    // Releasing over another child of that object therefore still clicks it, unless the child has
    // a click handler of its own.
    SceneObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    SceneObject* p = data.pointerPress.get();
    if (p && p == clickHandler && data.eligibleForClick) {
      ExecuteEvents::Execute<IPointerClickHandler>(p, data, [](IPointerClickHandler& h, PointerEventData& d) { h.OnPointerClick(d); });
    } else if (data.pointerDrag.get() && data.dragging) {
      ExecuteEvents::ExecuteHierarchy<IDropHandler>(hit, data, [](IDropHandler& h, PointerEventData& d) { h.OnDrop(d); });
    }
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    // The end-drag handler runs after any drop and still sees dragging and pointerDrag set, which
    // is why they are cleared only afterwards.
    if (SceneObject* drag = data.pointerDrag.get(); drag && data.dragging)
      ExecuteEvents::Execute<IEndDragHandler>(drag, data, [](IEndDragHandler& h, PointerEventData& d) { h.OnEndDrag(d); });
    data.dragging = false;
    data.pointerDrag = nullptr;
    // A lifted finger hovers over nothing, so it exits everything; the mouse stays where it is.
    if (touch) HandleEnterExit(data, nullptr);
    else if (hit != data.pointerEnter.get()) HandleEnterExit(data, hit);
  }
}

void EventSystem::ProcessMove(PointerEventData& data, SceneObject* hit) { HandleEnterExit(data, hit); }

void EventSystem::ProcessDrag(PointerEventData& data) {
  SceneObject* drag = data.pointerDrag.get();
  if (!drag || !data.IsPointerMoving()) return;
  if (!data.dragging) {
    // Compares squared lengths, measured from the press position, so slow movement adds up over
    // frames. With the default of 10, an offset of (6, 8) gives 100 and starts the drag, while (6,
    // 7) gives 85 and does not. A potential-drag handler can clear useDragThreshold to start at
    // the first movement.
    float t = static_cast<float>(pixelDragThreshold);
    if (!data.useDragThreshold || (data.pressPosition - data.position).sqrMagnitude() >= t * t) {
      ExecuteEvents::Execute<IBeginDragHandler>(drag, data, [](IBeginDragHandler& h, PointerEventData& d) { h.OnBeginDrag(d); });
      data.dragging = true;
    }
  }
  if (!data.dragging) return;
  // A drag takes the pointer away from what it pressed: that gets its up, and no click.
  if (SceneObject* p = data.pointerPress.get(); p && p != drag) {
    ExecuteEvents::Execute<IPointerUpHandler>(p, data, [](IPointerUpHandler& h, PointerEventData& d) { h.OnPointerUp(d); });
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
  }
  // Read again because the handlers called above may have destroyed or replaced the drag target.
  // The first OnDrag follows OnBeginDrag in the same frame.
  if (SceneObject* d2 = data.pointerDrag.get())
    ExecuteEvents::Execute<IDragHandler>(d2, data, [](IDragHandler& h, PointerEventData& d) { h.OnDrag(d); });
}

void EventSystem::Process(const std::vector<UIElement>& elements) {
  // Touches: one pointer each, keyed by finger id.
  std::vector<int> ended;
  for (const Touch& t : Input::touches()) {
    bool pressed = t.phase == Touch::Phase::Began;
    bool released = t.phase == Touch::Phase::Ended || t.phase == Touch::Phase::Canceled;
    PointerEventData& data = pointers_[t.fingerId];
    // Finger ids can be reused, so a new touch starts from fresh state.
    if (pressed) data = PointerEventData{};
    data.pointerId = t.fingerId;
    data.button = PointerEventData::InputButton::Left;
    data.position = t.position;
    data.delta = pressed ? Vector2{} : t.deltaPosition;
    data.scrollDelta = {};
    data.Reset();
    SceneObject* hit = UIGraph::Raycast(elements, data.position);
    data.pointerCurrentRaycast = hit;
    ProcessPress(data, pressed, released, hit, true);
    if (!released) {
      ProcessMove(data, hit);
      ProcessDrag(data);
    } else {
      ended.push_back(t.fingerId);
    }
  }
  for (int id : ended) pointers_.erase(id);

  // The mouse: once it has been used at all (a touch-only device never moves it).
  Vector2 mouseDelta = Input::mouseDelta();
  // Once set, the flag stays set, even through Reset. Until then no mouse pointer has an entry.
  if (mouseDelta != Vector2{} || Input::GetMouseButton(0) || Input::GetMouseButtonUp(0) || Input::GetMouseButton(1) ||
      Input::GetMouseButtonUp(1) || Input::GetMouseButton(2) || Input::GetMouseButtonUp(2) ||
      Input::mouseScrollDelta() != Vector2{})
    mouseUsed_ = true;
  if (mouseUsed_) {
    Vector2 pos = Input::mousePosition();
    SceneObject* hit = UIGraph::Raycast(elements, pos);
    struct Button { int id; int index; PointerEventData::InputButton button; };
    const Button buttons[] = {{PointerEventData::kMouseLeft, 0, PointerEventData::InputButton::Left},
                              {PointerEventData::kMouseRight, 1, PointerEventData::InputButton::Right},
                              {PointerEventData::kMouseMiddle, 2, PointerEventData::InputButton::Middle}};
    for (const Button& b : buttons) {
      // Each button keeps its own entry across frames, so a left drag and a right press don't
      // disturb each other.
      PointerEventData& data = pointers_[b.id];
      data.pointerId = b.id;
      data.button = b.button;
      data.position = pos;
      data.delta = mouseDelta;
      data.scrollDelta = b.index == 0 ? Input::mouseScrollDelta() : Vector2{};
      data.pointerCurrentRaycast = hit;
      data.Reset();
      ProcessPress(data, Input::GetMouseButtonDown(b.index), Input::GetMouseButtonUp(b.index), hit, false);
      // Without this check the per-frame hover step would run for all three button entries, each
      // with its own hovered list, and one movement could send three enters.
      if (b.index == 0) {
        ProcessMove(data, hit);
        if (data.scrollDelta != Vector2{})
          ExecuteEvents::ExecuteHierarchy<IScrollHandler>(hit, data, [](IScrollHandler& h, PointerEventData& d) { h.OnScroll(d); });
      }
      ProcessDrag(data);
    }
  }

  // Runs after the pointers, so an object selected by this frame's press gets its first update in
  // the same frame.
  if (SceneObject* s = selected_.get()) {
    BaseEventData data;
    data.selectedObject = s;
    ExecuteEvents::Execute<IUpdateSelectedHandler>(s, data, [](IUpdateSelectedHandler& h, BaseEventData& d) { h.OnUpdateSelected(d); });
  }
}

}  // namespace dj
