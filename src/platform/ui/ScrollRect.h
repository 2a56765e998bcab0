// ScrollRect: moves its content inside a viewport by dragging and the mouse wheel,
// clamped so the content covers the viewport, and keeps scrollbars in step.
// normalizedPosition is 0..1 per axis (0 = left / bottom).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"
#include "platform/core/math/Vector.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/ILayoutController.h"
#include "platform/ui/UIEvent.h"

namespace dj {

class RectTransform;
class Scrollbar;

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler,
                   public ILayoutController {
  DJ_TYPE(ScrollRect, Component)
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  Ref<RectTransform> content;
  /// Null: this object's rect.
  Ref<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  /// Elastic behaves as Clamped here.
  MovementType movementType = MovementType::Clamped;
  /// Canvas units per wheel step.
  float scrollSensitivity = 30;
  Ref<Scrollbar> horizontalScrollbar;
  Ref<Scrollbar> verticalScrollbar;
  UIEvent<Vector2> onValueChanged;

  Vector2 normalizedPosition() const;
  void SetNormalizedPosition(Vector2 p);
  void SetNormalizedPosition(int axis, float value);

  void OnInitializePotentialDrag(PointerEventData& data) override;
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override;
  void OnScroll(PointerEventData& data) override;
  void UpdateLayout() override;
  int layoutOrder() const override { return 2; }
  void OnEnable() override;
  void OnDisable() override;

 private:
  RectTransform* view() const;
  /// Content and view bounds in the view's local space (content grown to the view size
  /// around its pivot when smaller).
  bool Bounds(Vector2& contentMin, Vector2& contentMax, Vector2& viewMin, Vector2& viewMax) const;
  /// Moves the content to `position` (its anchored position) within the limits.
  void MoveContent(Vector2 position);
  void SyncScrollbars();
  /// Listens to the scrollbars set now (fields may change after OnEnable).
  void ListenToScrollbars();
  void StopListening();

  Vector2 pointerStart_;
  Vector2 contentStart_;
  bool dragging_ = false;
  Vector2 lastNormalized_{-1, -1};
  Ref<Scrollbar> listened_[2];
};

DJ_ENUM(ScrollRect::MovementType, "Unrestricted", "Elastic", "Clamped");

}  // namespace dj
