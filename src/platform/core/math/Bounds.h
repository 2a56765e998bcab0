// Bounds: an axis-aligned box in world space, kept as centre and half extents, with
// union (Encapsulate), containment, closest point and overlap queries.
#pragma once

#include "platform/core/math/Vector.h"

namespace dj {

struct Bounds {
  Vector3 center;
  Vector3 extents;  ///< half the size on each axis (metres)

  constexpr Bounds() = default;
  /// A box of full edge lengths `size` centred on `center`.
  constexpr Bounds(Vector3 center_, Vector3 size) : center(center_), extents(size * 0.5f) {}
  /// An empty box (zero size) at `position`; Encapsulate grows it from there.
  constexpr explicit Bounds(Vector3 position) : center(position) {}
  static Bounds FromMinMax(Vector3 min, Vector3 max);

  constexpr Vector3 size() const { return extents * 2.0f; }
  void SetSize(Vector3 size) { extents = size * 0.5f; }
  constexpr Vector3 min() const { return center - extents; }
  constexpr Vector3 max() const { return center + extents; }
  /// Sets the box to span min..max (min should not exceed max on any axis).
  void SetMinMax(Vector3 min, Vector3 max);
  /// Largest half extent.
  float maxExtent() const;

  /// Grows the box to the union of itself and the point.
  void Encapsulate(Vector3 point);
  /// Grows the box to the union of itself and the other box.
  void Encapsulate(const Bounds& other);
  /// Grows the size by `amount` on every axis (extents by amount / 2).
  void Expand(float amount);
  void Expand(Vector3 amount);

  /// True when the point lies inside or on the boundary.
  bool Contains(Vector3 point) const;
  /// The point of the box nearest to `point` (the point itself when inside).
  Vector3 ClosestPoint(Vector3 point) const;
  float SqrDistance(Vector3 point) const;
  /// True when the boxes overlap or touch.
  bool Intersects(const Bounds& other) const;

  constexpr bool operator==(const Bounds&) const = default;
};

}  // namespace dj
