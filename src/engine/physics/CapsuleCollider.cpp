/*
 * Reduces a capsule collider to a world-space segment and radius.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/scene/GameObject.h"

namespace engine {

const OpTable& CapsuleCollider::StaticOperations() {
  static const OpTable table = MakeOps<CapsuleCollider>({}, &Collider::StaticOperations());
  return table;
}

ColliderShape CapsuleCollider::WorldShape() const {
  const Transform& t = transform();
  Vec3 s = t.lossyScale();
  // A mirrored axis counts by its magnitude; otherwise std::max could pass over it for a smaller
  // one.
  s = {std::abs(s.x), std::abs(s.y), std::abs(s.z)};
  Vec3 localAxis;
  float along = 0, across = 0;
  switch (direction) {
    case CapsuleDirection::X: localAxis = Vec3::Right(), along = s.x, across = std::max(s.y, s.z); break;
    case CapsuleDirection::Y: localAxis = Vec3::Up(), along = s.y, across = std::max(s.x, s.z); break;
    case CapsuleDirection::Z: localAxis = Vec3::Forward(), along = s.z, across = std::max(s.x, s.y); break;
  }
  float r = std::abs(radius) * across;
  // The segment leaves out the rounded ends: height 2 and radius 0.5 at scale 1 give 0.5 each way
  // from the centre.
  float half = std::max(0.0f, std::abs(height) * along * 0.5f - r);
  Vec3 c = WorldCenter();
  Vec3 axis = t.rotation() * localAxis;
  return ColliderShape::Capsule(c - axis * half, c + axis * half, r);
}

}  // namespace engine
