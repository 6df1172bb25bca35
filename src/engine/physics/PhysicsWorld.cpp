#include "engine/physics/PhysicsWorld.h"

namespace engine {

void PhysicsWorld::Step(double) { (void)engine_; }

}  // namespace engine
