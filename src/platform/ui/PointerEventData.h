// Event data handed to UI handlers. Pointer ids: the mouse is −1 (left button), −2 (right)
// and −3 (middle); each touch uses its finger id (0, 1, ...). Positions are screen pixels
// from the bottom-left; delta is this frame's movement in pixels.
#pragma once

#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/SceneObject.h"
#include "platform/core/math/Vector.h"

namespace dj {

class BaseEventData {
 public:
  virtual ~BaseEventData() = default;
  /// Marks the event handled (a handler may stop later ones looking at it).
  void Use() { used_ = true; }
  bool used() const { return used_; }
  void Reset() { used_ = false; }
  /// The object selected when the event was sent.
  Ref<SceneObject> selectedObject;

 private:
  bool used_ = false;
};

class PointerEventData : public BaseEventData {
 public:
  enum class InputButton { Left, Right, Middle };
  static constexpr int kMouseLeft = -1, kMouseRight = -2, kMouseMiddle = -3;

  int pointerId = kMouseLeft;
  InputButton button = InputButton::Left;
  Vector2 position;       ///< pixels, bottom-left origin
  Vector2 delta;          ///< pixels moved this frame
  Vector2 pressPosition;  ///< where the pointer went down
  Vector2 scrollDelta;    ///< wheel steps this frame
  float clickTime = 0;    ///< unscaled s of the last press
  int clickCount = 0;
  bool eligibleForClick = false;
  bool dragging = false;
  /// Begin-drag waits until the pointer moved `pixelDragThreshold` from the press; a
  /// potential-drag handler may clear this to start dragging at once.
  bool useDragThreshold = true;

  /// The object under the pointer this frame (the topmost hit graphic's object).
  Ref<SceneObject> pointerCurrentRaycast;
  /// The object that received the press (gets up and click), or null.
  Ref<SceneObject> pointerPress;
  /// The hit object at the press, whether or not anything handled it.
  Ref<SceneObject> rawPointerPress;
  /// The object receiving drag events, or null.
  Ref<SceneObject> pointerDrag;
  /// The object the pointer entered last, and every object it is over (hit and parents).
  Ref<SceneObject> pointerEnter;
  std::vector<Ref<SceneObject>> hovered;

  bool IsPointerMoving() const { return delta.sqrMagnitude() > 0; }
};

}  // namespace dj
