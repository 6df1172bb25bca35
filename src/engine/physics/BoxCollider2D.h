#pragma once
// A rectangle collider in the XY plane.
#include "engine/physics/Collider2D.h"

namespace engine {

/// A rectangle of `size` around the offset, turned and scaled with its object.
class BoxCollider2D : public Collider2D {
  HG_COMPONENT(BoxCollider2D)

  /// Width and height in the object's local XY, before its scale.
  Vec2 size{1, 1};

  void AppendWorldPoints(std::vector<Vec2>& out) const override;
};

}  // namespace engine
