#pragma once
// Physics: colliders, trigger contacts, ray casts and physics bodies, stepped at a fixed rate.

namespace engine {

class Engine;

class PhysicsWorld {
 public:
  explicit PhysicsWorld(Engine& engine) : engine_(engine) {}
  /// One fixed step: moves bodies, then sends trigger enter/stay/exit.
  void Step(double dt);

 private:
  Engine& engine_;
};

}  // namespace engine
