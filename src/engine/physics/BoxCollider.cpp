/*
 * Turns a box collider's local size into an oriented box in world space.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/scene/GameObject.h"

namespace engine {

const OpTable& BoxCollider::StaticOperations() {
  static const OpTable table = MakeOps<BoxCollider>({}, &Collider::StaticOperations());
  return table;
}

ColliderShape BoxCollider::WorldShape() const {
  const Transform& t = transform();
  // Box takes half extents: size 2 under scale 3 gives 3.
  return ColliderShape::Box(WorldCenter(), t.rotation(), Scale(t.lossyScale(), size) * 0.5f);
}

}  // namespace engine
