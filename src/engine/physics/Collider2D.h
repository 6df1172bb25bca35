#pragma once
// The base of 2D colliders: outlines in the XY plane of world positions.
#include <vector>

#include "engine/physics/Geometry.h"
#include "engine/scene/Component.h"

namespace engine {

class PhysicsBody;

/// An outline in the world XY plane, known to the physics world while it is enabled on an active object. A pair
/// where at least one side is a trigger hears OnTriggerEnter2D/Stay2D/Exit2D. The outline follows the object's
/// world position, its rotation about z and its scale (a spin wheel's segments turn with the wheel).
class Collider2D : public Component {
  HG_COMPONENT(Collider2D)

  bool isTrigger = false;
  /// Offset of the outline from the object's pivot, in the object's local XY (scaled and turned with it).
  Vec2 offset;

  /// Appends the outline's corners in world XY, in order around it.
  virtual void AppendWorldPoints(std::vector<Vec2>& out) const = 0;
  std::vector<Vec2> WorldPoints() const;
  /// World XY rectangle around the outline.
  Aabb2D Bounds() const { return geometry::PolygonBounds(WorldPoints()); }
  /// True when the world point lies inside the outline.
  bool OverlapPoint(Vec2 worldPoint) const;
  /// The body this collider moves with: a PhysicsBody on its object or on the nearest ancestor; null when none.
  PhysicsBody* attachedBody() const;

  // Joining and leaving the physics world; leaving ends its contacts at once.
  void OnEnable() final;
  void OnDisable() final;

 protected:
  /// Appends local XY points (offset added) placed by the object's world transform, dropping z.
  void AppendPlaced(const std::vector<Vec2>& local, std::vector<Vec2>& out) const;
};

}  // namespace engine
