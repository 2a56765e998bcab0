// RectTransform: the rectangle of a UI object inside its parent's rectangle: anchors
// (fractions of the parent rect), a pivot (fraction of its own rect), the pivot's offset
// from the anchor point, and the size added to the anchors' span. The object's Transform
// keeps holding the pose: the pivot's local position follows the anchored position, and
// rotation and scale stay on the Transform. Units are canvas units (pixels at scale 1).
//
// Write through the Set... methods to move the Transform at once. Direct field writes
// (and moves of the Transform itself) are reconciled at the next layout pass, which
// runs at the start of each frame and before drawing (or Canvas::ForceUpdateCanvases).
// A rect added to an object that code already placed (Transform off the origin, anchored
// position 0) adopts that place.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"
#include "platform/core/math/Rect.h"
#include "platform/core/math/Vector.h"

namespace dj {

class Canvas;

class RectTransform : public Component {
  DJ_TYPE(RectTransform, Component)
 public:
  enum class Edge { Left, Right, Top, Bottom };
  enum class Axis { Horizontal, Vertical };

  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  /// The pivot's offset from the anchor reference point, canvas units.
  Vector2 anchoredPosition{0, 0};
  /// Size minus the anchors' span, canvas units (with equal anchors: the size).
  Vector2 sizeDelta{100, 100};

  /// The rectangle in the object's local space, relative to the pivot.
  Rect rect() const;
  /// The parent's rect (a canvas' own size for a canvas' root), or an empty rect.
  Rect parentRect() const;
  /// World corners: bottom-left, top-left, top-right, bottom-right.
  void GetWorldCorners(Vector3 corners[4]) const;
  void GetLocalCorners(Vector3 corners[4]) const;
  /// Centre of the rect in world space.
  Vector3 worldCenter() const;

  void SetAnchoredPosition(Vector2 p);
  void SetSizeDelta(Vector2 s);
  void SetAnchors(Vector2 min, Vector2 max);
  void SetPivot(Vector2 p);
  /// Sets the size along an axis keeping the anchors (sizeDelta adjusts).
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  /// Anchors to one parent edge at `inset` from it with `size` along that axis.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
  /// Current local position of the pivot (after reconciling).
  Vector3 localPosition() const;

  /// Brings Transform and fields into agreement: a Transform moved by code updates the
  /// anchored position; otherwise the Transform follows the fields. Ancestors first.
  void Reconcile() const;
  /// The canvas this rect lives on (nearest enabled Canvas up the hierarchy), or null.
  Canvas* canvas() const;

  void Awake() override;
  void OnDestroy() override;

  /// A layout or draw walk over the UI: while one is open, rects and parent lookups are
  /// computed once per walk (a deep panel no longer costs its depth squared). Any change to
  /// a rect through the setters, a rect added or removed, and the walk's end drop what was
  /// kept, so a walk only ever reads what it would compute. Code that writes the fields
  /// directly must do it outside a walk (game code never runs inside one), or call
  /// `FieldsChanged`.
  class Walk {
   public:
    Walk();
    ~Walk();
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;

   private:
    bool outer_;
  };
  static void FieldsChanged();

 private:
  friend class Canvas;
  /// A driver (the canvas of a root) places the Transform; the fields follow it.
  void DriveLocal(Vector3 local);
  void ReconcileSelf() const;
  Vector2 AnchorReference(const Rect& parent) const;
  RectTransform* parentRectTransform() const;

  mutable Vector3 written_{};
  mutable bool hasWritten_ = false;
  // What the current walk has computed (valid while the serials match).
  mutable unsigned rectSerial_ = 0;
  mutable Rect rect_{};
  mutable unsigned reconciledSerial_ = 0;
  mutable unsigned parentSerial_ = 0;
  mutable const Transform* parentTransform_ = nullptr;
  mutable RectTransform* parent_ = nullptr;
};

DJ_ENUM(RectTransform::Edge, "Left", "Right", "Top", "Bottom");
DJ_ENUM(RectTransform::Axis, "Horizontal", "Vertical");

}  // namespace dj
