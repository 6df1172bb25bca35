#pragma once
// The base of 3D colliders: a solid or trigger volume on a scene object.
#include <cstdint>
#include <optional>

#include "engine/physics/Geometry.h"
#include "engine/scene/Component.h"

namespace engine {

class PhysicsBody;

/// A volume the physics world knows while it is enabled on an active object: ray casts and sphere overlaps find
/// it, and a pair where at least one side is a trigger hears OnTriggerEnter/Stay/Exit. The world shape follows
/// the object's world position, rotation and scale, read afresh on every step and query.
class Collider : public Component {
  HG_COMPONENT(Collider)

  /// A trigger reports contacts and blocks nothing; ray casts and overlaps skip it unless their filter asks.
  bool isTrigger = false;
  /// Offset of the shape's centre from the object's pivot, in the object's local space (scaled with it).
  Vec3 center;
  /// Set (before it is enabled) on colliders that never move, such as trees and rocks: ray casts find them
  /// through a grid instead of testing each one. Moving a static collider needs a disable and enable.
  bool isStatic = false;

  /// The solid in world space.
  virtual ColliderShape WorldShape() const = 0;
  /// WorldShape(), kept from the first call for a static collider (which never moves).
  ColliderShape Shape() const;
  /// Radius of a sphere round the shape in its own units, before the object's scale (a quick test for
  /// queries that would otherwise build the world shape of every collider).
  virtual float LocalRadius() const = 0;
  /// A world sphere round the shape (centred on the object's pivot, so not the tightest one).
  void BoundingSphere(Vec3& centre, float& radius) const;
  /// World-space box around the shape.
  Aabb Bounds() const { return WorldShape().Bounds(); }
  /// The point of the shape nearest to a world point (the point itself when inside).
  Vec3 ClosestPoint(Vec3 worldPoint) const { return WorldShape().ClosestPoint(worldPoint); }
  /// The body this collider moves with: a PhysicsBody on its object or on the nearest ancestor; null when none.
  PhysicsBody* attachedBody() const;

  // Joining and leaving the physics world; leaving ends its contacts at once.
  void OnEnable() final;
  void OnDisable() final;

 protected:
  mutable std::optional<ColliderShape> staticShape_;
  mutable Ref<PhysicsBody> body_;
  mutable std::uint64_t bodyGeneration_ = 0;
  /// The shape centre in world space: the object's placement applied to `center`.
  Vec3 WorldCenter() const;
};

}  // namespace engine
