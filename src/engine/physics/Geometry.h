#pragma once
// World-space shapes and the overlap and ray tests the physics world runs on them.
#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// An axis-aligned box in world space.
struct Aabb {
  Vec3 min, max;

  Vec3 Center() const { return (min + max) * 0.5f; }
  Vec3 Size() const { return max - min; }
  Vec3 Extents() const { return Size() * 0.5f; }
  bool Contains(Vec3 p) const;
  bool Intersects(const Aabb& other) const;
  /// Distance along a unit direction to where the ray enters the box (0 when it starts inside);
  /// false when it misses within maxDistance.
  bool IntersectRay(Vec3 origin, Vec3 direction, float maxDistance, float& distance) const;
};

/// An axis-aligned rectangle in the XY plane.
struct Aabb2D {
  Vec2 min, max;

  bool Contains(Vec2 p) const;
  bool Intersects(const Aabb2D& other) const;
};

enum class ShapeKind { Box, Sphere, Capsule };

/// A collider's solid in world space. A sphere is a capsule whose segment has no length.
struct ColliderShape {
  ShapeKind kind = ShapeKind::Sphere;
  Vec3 center;
  /// Box orientation.
  Quat rotation;
  /// Box half size along its own axes.
  Vec3 halfExtents;
  /// Sphere and capsule radius.
  float radius = 0;
  /// Sphere and capsule: the segment the radius is swept along (both ends at the centre for a sphere).
  Vec3 segmentA, segmentB;

  static ColliderShape Box(Vec3 center, Quat rotation, Vec3 halfExtents);
  static ColliderShape Sphere(Vec3 center, float radius);
  static ColliderShape Capsule(Vec3 a, Vec3 b, float radius);

  Aabb Bounds() const;
  /// The point of the solid nearest to p (p itself when inside).
  Vec3 ClosestPoint(Vec3 p) const;
};

namespace geometry {

/// Where a ray meets a shape.
struct RayContact {
  float distance = 0;
  Vec3 normal;
};

/// True when the two solids touch or overlap.
bool Overlap(const ColliderShape& a, const ColliderShape& b);
/// The first point where a ray with a unit direction enters the shape within maxDistance. A ray that starts
/// inside a shape does not hit it (a shooter standing in a trigger still sees past it).
bool Raycast(const ColliderShape& shape, Vec3 origin, Vec3 direction, float maxDistance, RayContact& contact);

Vec3 ClosestPointOnSegment(Vec3 p, Vec3 a, Vec3 b);
/// Squared distance between the closest points of segments p1-q1 and p2-q2.
float SegmentSegmentDistanceSquared(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2);

/// True when two simple polygons (convex or not, either winding) overlap or touch.
bool PolygonsOverlap(const std::vector<Vec2>& a, const std::vector<Vec2>& b);
bool PointInPolygon(Vec2 p, const std::vector<Vec2>& polygon);
Aabb2D PolygonBounds(const std::vector<Vec2>& polygon);

}  // namespace geometry
}  // namespace engine
