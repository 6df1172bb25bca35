#pragma once
// An axis-aligned rectangle: a position (its bottom-left corner) and a size.
#include "engine/core/Math.h"

namespace engine {

/// A rectangle with its bottom-left corner at (x, y); y grows upwards, as on the screen.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vec2 min() const { return {x, y}; }
  constexpr Vec2 max() const { return {x + width, y + height}; }
  constexpr Vec2 size() const { return {width, height}; }
  constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  /// Half-open on the right and top, so two rectangles that touch never both hold a point, and an
  /// empty (or negative) rectangle holds nothing.
  constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine
