#pragma once
// A box collider.
#include "engine/physics/Collider.h"

namespace engine {

/// A box of `size` around the centre, turned and scaled with its object (an oriented box in world space).
class BoxCollider : public Collider {
  HG_COMPONENT(BoxCollider)

  /// Edge lengths in the object's local space, before its scale.
  Vec3 size = Vec3::One();

  ColliderShape WorldShape() const override;
  float LocalRadius() const override { return Length(size) * 0.5f; }
};

}  // namespace engine
