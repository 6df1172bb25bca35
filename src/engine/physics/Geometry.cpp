/*
 * Decides whether solids or outlines overlap, where a ray enters a shape and which point of a
 * shape is nearest. Spheres and capsules share one form, a segment with a radius, so a pair of
 * solids comes down to box against box, box against segment or segment against segment. Rays and
 * segments are moved into a box's own frame, where its faces line up with the axes. Shape ray
 * casts need a unit direction, as the round-shape formulas and the distances rely on it. Shapes
 * that just touch count as overlapping.
 */
#include "engine/physics/Geometry.h"

#include <limits>

namespace engine {

namespace {

// A direction component or squared length under this counts as zero, which keeps it out of the
// divisions.
constexpr float kParallel = 1e-8f;

float Component(Vec3 v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

Vec3 Axis(int axis) { return axis == 0 ? Vec3::Right() : axis == 1 ? Vec3::Up() : Vec3::Forward(); }

Vec3 Clamp(Vec3 v, Vec3 lo, Vec3 hi) {
  return {std::clamp(v.x, lo.x, hi.x), std::clamp(v.y, lo.y, hi.y), std::clamp(v.z, lo.z, hi.z)};
}

float LengthSquared(Vec3 v) { return Dot(v, v); }

/// Squared distance from a point given in a box's own frame to the box.
float LocalBoxDistanceSquared(Vec3 local, Vec3 halfExtents) {
  // A point inside clamps to itself and gives 0.
  return LengthSquared(local - Clamp(local, -halfExtents, halfExtents));
}

bool BoxBox(const ColliderShape& a, const ColliderShape& b) {
  // Separating axes: the three faces of each box and the nine edge-pair directions.
  const Vec3 axesA[3] = {a.rotation * Vec3::Right(), a.rotation * Vec3::Up(), a.rotation * Vec3::Forward()};
  const Vec3 axesB[3] = {b.rotation * Vec3::Right(), b.rotation * Vec3::Up(), b.rotation * Vec3::Forward()};
  const float extentA[3] = {a.halfExtents.x, a.halfExtents.y, a.halfExtents.z};
  const float extentB[3] = {b.halfExtents.x, b.halfExtents.y, b.halfExtents.z};
  const Vec3 offset = b.center - a.center;
  auto separated = [&](Vec3 axis) {
    float reachA = 0, reachB = 0;
    for (int k = 0; k < 3; ++k) {
      reachA += extentA[k] * std::abs(Dot(axesA[k], axis));
      reachB += extentB[k] * std::abs(Dot(axesB[k], axis));
    }
    // The axis need not be unit length, since both sides grow with it alike. Equality means
    // touching, which does not separate.
    return std::abs(Dot(offset, axis)) > reachA + reachB;
  };
  for (const Vec3& axis : axesA)
    if (separated(axis)) return false;
  for (const Vec3& axis : axesB)
    if (separated(axis)) return false;
  for (const Vec3& edgeA : axesA)
    for (const Vec3& edgeB : axesB) {
      Vec3 axis = Cross(edgeA, edgeB);
      if (LengthSquared(axis) < 1e-10f) continue;  // parallel edges: the face axes already decided
      if (separated(axis)) return false;
    }
  // None of the fifteen axes separates them, which for two convex boxes proves an overlap.
  return true;
}

/// Squared distance from segment a-b to an oriented box. The distance to a convex solid is convex along the
/// segment, so a ternary search finds its minimum.
float BoxSegmentDistanceSquared(const ColliderShape& box, Vec3 a, Vec3 b) {
  Quat toLocal = box.rotation.Inverse();
  Vec3 la = toLocal * (a - box.center);
  Vec3 lb = toLocal * (b - box.center);
  auto at = [&](float t) { return LocalBoxDistanceSquared(la + (lb - la) * t, box.halfExtents); };
  float lo = 0, hi = 1;
  // Each pass drops a third of the interval, so about 40 passes shrink it from 1 to 1e-7. The cap
  // ends the loop should float rounding stop the shrinking.
  for (int i = 0; i < 48 && hi - lo > 1e-7f; ++i) {
    float m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
    if (at(m1) <= at(m2))
      hi = m2;
    else
      lo = m1;
  }
  // The search only closes in on the ends, so they are measured exactly as well.
  return std::min({at((lo + hi) * 0.5f), at(0), at(1)});
}

bool RaySphere(Vec3 origin, Vec3 direction, Vec3 center, float radius, float& t) {
  Vec3 m = origin - center;
  float b = Dot(m, direction);
  float c = Dot(m, m) - radius * radius;
  // The origin is outside and the ray points away from the centre.
  if (c > 0 && b > 0) return false;
  float disc = b * b - c;
  if (disc < 0) return false;
  // The nearer root. From 5 units away, aimed at the centre of a sphere of radius 1, b is -5, c is
  // 24 and disc is 1, so t is 4.
  t = std::max(0.0f, -b - std::sqrt(disc));
  return true;
}

bool RayBox(const ColliderShape& box, Vec3 origin, Vec3 direction, float maxDistance, geometry::RayContact& contact) {
  Quat toLocal = box.rotation.Inverse();
  Vec3 o = toLocal * (origin - box.center);
  Vec3 d = toLocal * direction;
  // The ray is in the box while it is between all three pairs of faces: from the latest entry to
  // the earliest exit. With half extent 1, a ray from x = -5 along +x spans 4 to 6.
  float enter = -std::numeric_limits<float>::infinity(), leave = std::numeric_limits<float>::infinity();
  int enterAxis = -1;
  float enterSign = 0;
  for (int k = 0; k < 3; ++k) {
    float ok = Component(o, k), dk = Component(d, k), hk = Component(box.halfExtents, k);
    if (std::abs(dk) < kParallel) {
      // Parallel to these faces, the ray misses if it starts outside them; otherwise they set no
      // limit.
      if (std::abs(ok) > hk) return false;
      continue;
    }
    float t1 = (-hk - ok) / dk, t2 = (hk - ok) / dk;
    float sign = -1;  // entering through the face on the negative side
    // The ray runs towards the negative side, so it enters through the positive face.
    if (t1 > t2) {
      std::swap(t1, t2);
      sign = 1;
    }
    if (t1 > enter) {
      enter = t1;
      enterAxis = k;
      enterSign = sign;
    }
    leave = std::min(leave, t2);
  }
  // A negative entry means the box is behind or the ray starts inside it; neither is a hit.
  if (enterAxis < 0 || enter > leave || enter < 0 || enter > maxDistance) return false;
  contact.distance = enter;
  contact.normal = box.rotation * (Axis(enterAxis) * enterSign);
  return true;
}

bool RayRound(const ColliderShape& shape, Vec3 origin, Vec3 direction, float maxDistance,
              geometry::RayContact& contact) {
  const Vec3 a = shape.segmentA, b = shape.segmentB;
  const float r = shape.radius;
  // A ray starting inside the shape or on its surface reports no hit.
  if (LengthSquared(origin - geometry::ClosestPointOnSegment(origin, a, b)) <= r * r) return false;
  float best = std::numeric_limits<float>::infinity();
  float t = 0;
  // Whole spheres are tested, yet the halves buried in the cylinder cannot give a false hit: a ray
  // reaching them has entered the shape earlier, and the smallest distance wins.
  if (RaySphere(origin, direction, a, r, t)) best = std::min(best, t);
  if (RaySphere(origin, direction, b, r, t)) best = std::min(best, t);
  // The cylinder between the two end spheres.
  Vec3 ba = b - a, oa = origin - a;
  float baba = Dot(ba, ba);
  if (baba > kParallel) {
    float bard = Dot(ba, direction), baoa = Dot(ba, oa);
    // The quadratic is multiplied through by baba, so the axis needs no normalizing. When k2 is
    // near zero the ray runs along the axis and the end spheres decide alone.
    float k2 = baba - bard * bard;
    float k1 = baba * Dot(oa, direction) - baoa * bard;
    float k0 = baba * Dot(oa, oa) - baoa * baoa - r * r * baba;
    if (k2 > kParallel) {
      float h = k1 * k1 - k2 * k0;
      if (h >= 0) {
        float tc = (-k1 - std::sqrt(h)) / k2;
        float y = baoa + tc * bard;
        // y is the hit's place along the axis times baba, so 0 to baba means between the two ends.
        if (tc >= 0 && y >= 0 && y <= baba) best = std::min(best, tc);
      }
    }
  }
  if (!(best <= maxDistance)) return false;
  Vec3 point = origin + direction * best;
  contact.distance = best;
  // Pointing away from the nearest point of the segment suits the side and both ends alike.
  contact.normal = Normalize(point - geometry::ClosestPointOnSegment(point, a, b));
  return true;
}

double Orient(Vec2 a, Vec2 b, Vec2 c) {
  // Twice the signed area of the triangle: positive when c is left of the line from a to b.
  // Doubles limit the cancellation between the two products.
  return (static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - a.y) -
         (static_cast<double>(b.y) - a.y) * (static_cast<double>(c.x) - a.x);
}

bool WithinBox(Vec2 a, Vec2 b, Vec2 p) {
  // Proves that p is on the segment only once Orient has found it in line with a and b.
  return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
         p.y <= std::max(a.y, b.y);
}

bool SegmentsIntersect(Vec2 p1, Vec2 q1, Vec2 p2, Vec2 q2) {
  constexpr double kFlat = 1e-12;
  double o1 = Orient(p1, q1, p2), o2 = Orient(p1, q1, q2), o3 = Orient(p2, q2, p1), o4 = Orient(p2, q2, q1);
  auto opposite = [](double u, double v) { return (u > kFlat && v < -kFlat) || (u < -kFlat && v > kFlat); };
  // A true crossing: the ends of each segment lie on opposite sides of the other's line.
  if (opposite(o1, o2) && opposite(o3, o4)) return true;
  // Touching or collinear: an end lies on the other segment.
  return (std::abs(o1) <= kFlat && WithinBox(p1, q1, p2)) || (std::abs(o2) <= kFlat && WithinBox(p1, q1, q2)) ||
         (std::abs(o3) <= kFlat && WithinBox(p2, q2, p1)) || (std::abs(o4) <= kFlat && WithinBox(p2, q2, q1));
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Boxes
// ---------------------------------------------------------------------------------------------------
bool Aabb::Contains(Vec3 p) const {
  return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
}

bool Aabb::Intersects(const Aabb& o) const {
  return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y && min.z <= o.max.z &&
         o.min.z <= max.z;
}

bool Aabb::IntersectRay(Vec3 origin, Vec3 direction, float maxDistance, float& distance) const {
  // Starting at 0 lets an origin inside the box hit at distance 0, unlike RayBox, and drops boxes
  // behind the ray.
  float enter = 0, leave = maxDistance;
  for (int k = 0; k < 3; ++k) {
    float o = Component(origin, k), d = Component(direction, k);
    float lo = Component(min, k), hi = Component(max, k);
    if (std::abs(d) < kParallel) {
      if (o < lo || o > hi) return false;
      continue;
    }
    float t1 = (lo - o) / d, t2 = (hi - o) / d;
    if (t1 > t2) std::swap(t1, t2);
    enter = std::max(enter, t1);
    leave = std::min(leave, t2);
    if (enter > leave) return false;
  }
  distance = enter;
  return true;
}

bool Aabb2D::Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }

bool Aabb2D::Intersects(const Aabb2D& o) const {
  return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
}

// ---------------------------------------------------------------------------------------------------
// Shapes
// ---------------------------------------------------------------------------------------------------
ColliderShape ColliderShape::Box(Vec3 center, Quat rotation, Vec3 halfExtents) {
  ColliderShape s;
  s.kind = ShapeKind::Box;
  s.center = center;
  s.rotation = rotation;
  // Clamping needs the low bound under the high one, so a negative extent from a mirrored scale
  // must lose its sign.
  s.halfExtents = {std::abs(halfExtents.x), std::abs(halfExtents.y), std::abs(halfExtents.z)};
  s.segmentA = s.segmentB = center;
  return s;
}

ColliderShape ColliderShape::Sphere(Vec3 center, float radius) {
  ColliderShape s;
  s.kind = ShapeKind::Sphere;
  // A sphere is a segment of no length, so the capsule code handles it unchanged.
  s.center = s.segmentA = s.segmentB = center;
  s.radius = std::abs(radius);
  return s;
}

ColliderShape ColliderShape::Capsule(Vec3 a, Vec3 b, float radius) {
  ColliderShape s;
  s.kind = ShapeKind::Capsule;
  s.center = (a + b) * 0.5f;
  s.segmentA = a;
  s.segmentB = b;
  s.radius = std::abs(radius);
  return s;
}

Aabb ColliderShape::Bounds() const {
  if (kind == ShapeKind::Box) {
    Vec3 reach;
    for (int k = 0; k < 3; ++k) {
      Vec3 axis = rotation * Axis(k);
      float h = Component(halfExtents, k);
      // Sums what each box axis adds to each world axis: a cube of half extent 0.5 turned 45
      // degrees about z reaches 0.707 in x and y.
      reach += Vec3{std::abs(axis.x), std::abs(axis.y), std::abs(axis.z)} * h;
    }
    return {center - reach, center + reach};
  }
  Vec3 r{radius, radius, radius};
  Vec3 lo{std::min(segmentA.x, segmentB.x), std::min(segmentA.y, segmentB.y), std::min(segmentA.z, segmentB.z)};
  Vec3 hi{std::max(segmentA.x, segmentB.x), std::max(segmentA.y, segmentB.y), std::max(segmentA.z, segmentB.z)};
  return {lo - r, hi + r};
}

Vec3 ColliderShape::ClosestPoint(Vec3 p) const {
  if (kind == ShapeKind::Box) {
    Vec3 local = rotation.Inverse() * (p - center);
    return center + rotation * Clamp(local, -halfExtents, halfExtents);
  }
  Vec3 q = geometry::ClosestPointOnSegment(p, segmentA, segmentB);
  Vec3 away = p - q;
  float distance = Length(away);
  // Returning p also covers a point on the segment itself, where the distance is 0 and the
  // division would fail.
  return distance <= radius ? p : q + away * (radius / distance);
}

namespace geometry {

bool Overlap(const ColliderShape& a, const ColliderShape& b) {
  bool boxA = a.kind == ShapeKind::Box, boxB = b.kind == ShapeKind::Box;
  if (boxA && boxB) return BoxBox(a, b);
  // A round shape meets the box when its segment comes within its radius.
  if (boxA) return BoxSegmentDistanceSquared(a, b.segmentA, b.segmentB) <= b.radius * b.radius;
  if (boxB) return BoxSegmentDistanceSquared(b, a.segmentA, a.segmentB) <= a.radius * a.radius;
  float reach = a.radius + b.radius;
  return SegmentSegmentDistanceSquared(a.segmentA, a.segmentB, b.segmentA, b.segmentB) <= reach * reach;
}

bool Raycast(const ColliderShape& shape, Vec3 origin, Vec3 direction, float maxDistance, RayContact& contact) {
  if (shape.kind == ShapeKind::Box) return RayBox(shape, origin, direction, maxDistance, contact);
  return RayRound(shape, origin, direction, maxDistance, contact);
}

Vec3 ClosestPointOnSegment(Vec3 p, Vec3 a, Vec3 b) {
  Vec3 ab = b - a;
  float abab = Dot(ab, ab);
  // With both ends together there is no direction to project on, and either end will do.
  if (abab <= kParallel) return a;
  return a + ab * std::clamp(Dot(p - a, ab) / abab, 0.0f, 1.0f);
}

float SegmentSegmentDistanceSquared(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2) {
  Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  float a = Dot(d1, d1), e = Dot(d2, d2), f = Dot(d2, r);
  float s = 0, t = 0;
  if (a <= kParallel && e <= kParallel) return Dot(r, r);
  if (a <= kParallel) {
    t = std::clamp(f / e, 0.0f, 1.0f);
  } else {
    float c = Dot(d1, r);
    if (e <= kParallel) {
      s = std::clamp(-c / a, 0.0f, 1.0f);
    } else {
      float b = Dot(d1, d2);
      float denom = a * e - b * b;
      // For parallel segments denom vanishes and many pairs are equally near, so s starts at 0 and
      // t follows from it.
      s = denom > kParallel ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
      t = (b * s + f) / e;
      // When t leaves its segment it is held at that end and s is solved again for it. From
      // (0,0)-(2,0) to (3,1)-(3,3), t is -0.5, becomes 0, s is held at 1 and the squared distance
      // is 2.
      if (t < 0) {
        t = 0;
        s = std::clamp(-c / a, 0.0f, 1.0f);
      } else if (t > 1) {
        t = 1;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
      }
    }
  }
  Vec3 gap = (p1 + d1 * s) - (p2 + d2 * t);
  return Dot(gap, gap);
}

bool PointInPolygon(Vec2 p, const std::vector<Vec2>& polygon) {
  bool inside = false;
  // For an empty polygon j wraps round, but the loop body never runs to read it.
  for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    Vec2 a = polygon[i], b = polygon[j];
    // Counts edges crossed going right from p; an odd number means inside. The one-sided
    // comparison counts a corner shared by two edges once and rules out level edges, so the
    // division below has a nonzero divisor.
    if ((a.y > p.y) != (b.y > p.y)) {
      double crossX =
          a.x + (static_cast<double>(p.y) - a.y) * (static_cast<double>(b.x) - a.x) / (static_cast<double>(b.y) - a.y);
      if (p.x < crossX) inside = !inside;
    }
  }
  return inside;
}

bool PolygonsOverlap(const std::vector<Vec2>& a, const std::vector<Vec2>& b) {
  if (a.size() < 3 || b.size() < 3) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    Vec2 p1 = a[i], q1 = a[(i + 1) % a.size()];
    for (std::size_t j = 0; j < b.size(); ++j)
      if (SegmentsIntersect(p1, q1, b[j], b[(j + 1) % b.size()])) return true;
  }
  // No edges cross: either one lies wholly inside the other or they are apart.
  return PointInPolygon(a[0], b) || PointInPolygon(b[0], a);
}

Aabb2D PolygonBounds(const std::vector<Vec2>& polygon) {
  if (polygon.empty()) return {};
  // Starting from the first corner rather than from zero keeps the origin out of the bounds of a
  // distant outline.
  Aabb2D box{polygon[0], polygon[0]};
  for (Vec2 p : polygon) {
    box.min = {std::min(box.min.x, p.x), std::min(box.min.y, p.y)};
    box.max = {std::max(box.max.x, p.x), std::max(box.max.y, p.y)};
  }
  return box;
}

}  // namespace geometry
}  // namespace engine
