// Rect: a 2D rectangle (screen or UI space) given by its minimum corner, width and height.
#pragma once

#include "platform/core/math/Vector.h"

namespace dj {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float width_, float height_)
      : x(x_), y(y_), width(width_), height(height_) {}
  constexpr Rect(Vector2 position, Vector2 size)
      : x(position.x), y(position.y), width(size.x), height(size.y) {}
  static constexpr Rect MinMaxRect(float xMin, float yMin, float xMax, float yMax) {
    return {xMin, yMin, xMax - xMin, yMax - yMin};
  }
  /// The smallest rectangle holding `count` points (a zero rectangle for none).
  static Rect Enclosing(const Vector2* points, int count);

  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vector2 min() const { return {x, y}; }
  constexpr Vector2 max() const { return {x + width, y + height}; }
  constexpr Vector2 position() const { return {x, y}; }
  constexpr Vector2 size() const { return {width, height}; }
  constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }

  /// Minimum edges inclusive, maximum edges exclusive, so rectangles that share an edge
  /// never both contain a point. A negative width or height contains nothing.
  bool Contains(Vector2 p) const;
  /// True when the interiors overlap (sharing only an edge does not count).
  bool Overlaps(const Rect& other) const;

  constexpr bool operator==(const Rect&) const = default;
};

}  // namespace dj
