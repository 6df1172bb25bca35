/*
 * Builds the world-space sphere, which stays round under uneven scale.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/scene/GameObject.h"

namespace engine {

const OpTable& SphereCollider::StaticOperations() {
  static const OpTable table = MakeOps<SphereCollider>({}, &Collider::StaticOperations());
  return table;
}

ColliderShape SphereCollider::WorldShape() const {
  Vec3 s = transform().lossyScale();
  // Sizes count without sign: scale (-3, 1, 2) gives 3, so radius 0.5 becomes 1.5.
  float largest = std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
  return ColliderShape::Sphere(WorldCenter(), radius * largest);
}

}  // namespace engine
