// Scrollbar: a handle of `size` (fraction of the track) at `value` (0..1) along its track,
// dragged or set by pressing the track. SetValue notifies onValueChanged.
#pragma once

#include "platform/core/EnumNames.h"
#include "platform/ui/ILayoutController.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace dj {

class RectTransform;

class Scrollbar : public Selectable,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IInitializePotentialDragHandler,
                  public ILayoutController {
  DJ_TYPE(Scrollbar, Selectable)
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Ref<RectTransform> handleRect;
  Direction direction = Direction::LeftToRight;
  float value = 0;   ///< 0..1
  float size = 0.2f; ///< 0..1
  /// 0 or 1: continuous; more: the value snaps to that many steps.
  int numberOfSteps = 0;
  UIEvent<float> onValueChanged;

  void SetValue(float v);
  void SetValueWithoutNotify(float v);

  void OnPointerDown(PointerEventData& data) override;
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnInitializePotentialDrag(PointerEventData& data) override;
  void UpdateLayout() override;
  int layoutOrder() const override { return 2; }

 private:
  float Clamp(float v) const;
  void Set(float v, bool notify);
  void MoveTo(const PointerEventData& data, bool keepGrabOffset);
  RectTransform* track() const;
  int axis() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1; }
  bool reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }
  float grabOffset_ = 0;
};

DJ_ENUM(Scrollbar::Direction, "LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom");

}  // namespace dj
