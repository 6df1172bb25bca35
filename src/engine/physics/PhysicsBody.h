#pragma once
// A body the physics world moves: velocity, gravity, forces, drag, and resting on the terrain.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class HeightField;

/// Moves its object each fixed step: gravity and forces change the velocity, the velocity moves the object, and
/// the object's pivot never sinks below the active terrain (it lands there, losing its downward speed). There is
/// no collision response against other colliders. Colliders on this object and its children move with it,
/// never trigger one another, and send their trigger messages to this object too.
class PhysicsBody : public Component {
  HG_COMPONENT(PhysicsBody)

  /// World units per second.
  Vec3 velocity;
  /// Forces and impulses are divided by it; must be above 0 (a bad value acts as 1, with one error line).
  float mass = 1.0f;
  bool useGravity = true;
  /// Held in place: moved only by code, never by the physics step (a parked car). Forces added meanwhile are
  /// dropped and the velocity is left as it is.
  bool isKinematic = false;
  /// Share of the velocity lost per second (0: none).
  float drag = 0.0f;

  /// A force, in newtons, applied over the next step.
  void AddForce(Vec3 force);
  /// An instant change of momentum: the velocity changes by impulse / mass now.
  void AddImpulse(Vec3 impulse);
  /// True when the last step left the body resting on the terrain.
  bool isGrounded() const { return grounded_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;

  /// One fixed step; the ground may be null.
  void Integrate(float dt, Vec3 gravity, const HeightField* ground);
  float EffectiveMass();

  Vec3 force_;
  bool grounded_ = false;
  bool reportedMass_ = false;
};

}  // namespace engine
