// Slider: a value between minValue and maxValue set by pressing or dragging along its
// track; the fill and handle rects follow the value. SetValue notifies onValueChanged;
// SetValueWithoutNotify and direct writes of `value` do not (the visuals follow at once
// or at the next layout pass).
#pragma once

#include "platform/core/EnumNames.h"
#include "platform/ui/ILayoutController.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace dj {

class RectTransform;

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler, public ILayoutController {
  DJ_TYPE(Slider, Selectable)
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  Direction direction = Direction::LeftToRight;
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  float value = 0;
  UIEvent<float> onValueChanged;

  /// Clamps (and rounds for whole numbers); notifies when the value changes.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  void SetNormalizedValue(float n);

  void OnPointerDown(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnInitializePotentialDrag(PointerEventData& data) override;
  void UpdateLayout() override;
  int layoutOrder() const override { return 2; }

 private:
  float ClampValue(float v) const;
  void Set(float v, bool notify);
  void UpdateDrag(const PointerEventData& data);
  int axis() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1; }
  bool reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }
};

DJ_ENUM(Slider::Direction, "LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom");

}  // namespace dj
