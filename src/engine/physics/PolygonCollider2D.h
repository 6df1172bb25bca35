#pragma once
// A polygon collider in the XY plane.
#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

/// A simple polygon (convex or not) through `points`, turned and scaled with its object. Fewer than three
/// points make an empty outline that touches nothing (with one error line).
class PolygonCollider2D : public Collider2D {
  HG_COMPONENT(PolygonCollider2D)

  /// Corners in the object's local XY, in order around the outline.
  std::vector<Vec2> points;

  void AppendWorldPoints(std::vector<Vec2>& out) const override;

 private:
  mutable bool reportedEmpty_ = false;
};

}  // namespace engine
