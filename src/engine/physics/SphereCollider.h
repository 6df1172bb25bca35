#pragma once
#include <algorithm>
#include <cmath>
// A sphere collider.
#include "engine/physics/Collider.h"

namespace engine {

/// A sphere around the centre; its radius grows with the largest axis of the object's scale.
class SphereCollider : public Collider {
  HG_COMPONENT(SphereCollider)

  float radius = 0.5f;

  ColliderShape WorldShape() const override;
  float LocalRadius() const override { return std::abs(radius); }
};

}  // namespace engine
