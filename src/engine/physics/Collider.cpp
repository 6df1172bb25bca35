#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace engine {

const OpTable& Collider::StaticOperations() {
  static const OpTable table = MakeOps<Collider>({});
  return table;
}

PhysicsBody* Collider::attachedBody() const { return gameObject().GetComponentInParent<PhysicsBody>(); }

void Collider::OnEnable() { engine().physics().Add(*this); }

void Collider::OnDisable() { engine().physics().Remove(*this); }

Vec3 Collider::WorldCenter() const { return transform().TransformPoint(center); }

}  // namespace engine
