#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace engine {

const OpTable& Collider::StaticOperations() {
  static const OpTable table = MakeOps<Collider>({});
  return table;
}

PhysicsBody* Collider::attachedBody() const {
  // Looked up again only when bodies come or go (the trigger sweep asks every step).
  std::uint64_t generation = engine().physics().bodyGeneration();
  if (generation != bodyGeneration_) {
    body_ = gameObject().GetComponentInParent<PhysicsBody>();
    bodyGeneration_ = generation;
  }
  return body_.Get();
}

void Collider::OnEnable() {
  staticShape_.reset();
  bodyGeneration_ = 0;  // the object may have moved under another body
  engine().physics().Add(*this);
}

ColliderShape Collider::Shape() const {
  if (!isStatic) return WorldShape();
  if (!staticShape_) staticShape_ = WorldShape();
  return *staticShape_;
}

void Collider::OnDisable() { engine().physics().Remove(*this); }

Vec3 Collider::WorldCenter() const { return transform().TransformPoint(center); }

void Collider::BoundingSphere(Vec3& centre, float& radius) const {
  // Round the object's pivot, wide enough for the offset centre: no rotation to apply, so it is cheap.
  const WorldPlacement& world = transform().World();
  float largest = std::max({std::abs(world.scale.x), std::abs(world.scale.y), std::abs(world.scale.z)});
  centre = world.position;
  radius = (LocalRadius() + Length(center)) * largest;
}

}  // namespace engine
