#pragma once
#include <algorithm>
#include <cmath>
// A capsule collider.
#include "engine/physics/Collider.h"

namespace engine {

/// The local axis a capsule's length runs along.
enum class CapsuleDirection { X, Y, Z };

/// A capsule around the centre: `height` from end to end (both rounded ends included) along `direction`. The
/// height scales with that axis of the object's scale, the radius with the larger of the other two.
class CapsuleCollider : public Collider {
  HG_COMPONENT(CapsuleCollider)

  float radius = 0.5f;
  /// End to end; a height under twice the radius leaves a sphere.
  float height = 2.0f;
  CapsuleDirection direction = CapsuleDirection::Y;

  ColliderShape WorldShape() const override;
  float LocalRadius() const override { return std::max(std::abs(height) * 0.5f, std::abs(radius)); }
};

}  // namespace engine
