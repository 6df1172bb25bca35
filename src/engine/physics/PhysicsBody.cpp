/*
 * Gathers forces and impulses for a body and turns them into motion when the physics world runs
 * Integrate. AddForce stores its force until the next step, while AddImpulse changes the velocity
 * at once. The body joins the world when enabled and leaves it when disabled.
 */
#include "engine/physics/PhysicsBody.h"

#include "engine/physics/HeightField.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {
// Infinity fails this test as well as NaN.
bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

const OpTable& PhysicsBody::StaticOperations() {
  static const OpTable table = MakeOps<PhysicsBody>({});
  return table;
}

void PhysicsBody::OnEnable() { engine().physics().Add(*this); }

void PhysicsBody::OnDisable() {
  engine().physics().Remove(*this);
  // A disabled body gets no more steps, so an old landing would otherwise be reported until it is
  // enabled again.
  grounded_ = false;
}

float PhysicsBody::EffectiveMass() {
  // A NaN mass fails the comparison and an infinite one fails isfinite, so the callers can divide
  // by the result.
  if (mass > 0 && std::isfinite(mass)) return mass;
  if (!reportedMass_) {
    reportedMass_ = true;
    engine().log().Error("PhysicsBody on '" + gameObject().Path() + "' has mass " + std::to_string(mass) +
                         "; it must be above 0, so 1 is used");
  }
  return 1.0f;
}

void PhysicsBody::AddForce(Vec3 force) {
  if (isKinematic) return;
  if (!Finite(force)) {
    engine().log().Error("PhysicsBody on '" + gameObject().Path() + "' was given a force that is not a number");
    return;
  }
  force_ += force;
}

void PhysicsBody::AddImpulse(Vec3 impulse) {
  if (isKinematic) return;
  if (!Finite(impulse)) {
    engine().log().Error("PhysicsBody on '" + gameObject().Path() + "' was given an impulse that is not a number");
    return;
  }
  velocity += impulse / EffectiveMass();
}

void PhysicsBody::Integrate(float dt, Vec3 gravity, const HeightField* ground) {
  if (isKinematic) {
    // Drops what was added before the body became kinematic; otherwise it would act when the body
    // is released.
    force_ = {};
    return;
  }
  Vec3 acceleration = force_ / EffectiveMass();
  // A force lasts one step, so a steady push must be added again before each one.
  force_ = {};
  // Added after the division by mass, so heavy and light bodies fall alike.
  if (useGravity) acceleration += gravity;
  velocity += acceleration * dt;
  // With drag 0.5 and a 0.02 s step the factor is 0.99. With drag 60 it would be -0.2, which the
  // floor turns into 0 so that drag stops the body instead of reversing it.
  if (drag > 0) velocity *= std::max(0.0f, 1.0f - drag * dt);
  // Checked before the velocity reaches the transform, so a bad value costs the body its speed but
  // not its position.
  if (!Finite(velocity)) {
    engine().log().Error("PhysicsBody on '" + gameObject().Path() +
                         "' reached a velocity that is not a number; stopped");
    velocity = {};
  }
  Vec3 position = transform().position() + velocity * dt;
  grounded_ = false;
  if (ground) {
    float height = ground->SampleHeight(position);
    // Gravity pulls a resting body just under the surface each step and this lifts it back, which
    // keeps it grounded. Sideways and upward speed survive.
    if (position.y <= height) {
      position.y = height;
      if (velocity.y < 0) velocity.y = 0;
      grounded_ = true;
    }
  }
  transform().SetPosition(position);
}

}  // namespace engine
