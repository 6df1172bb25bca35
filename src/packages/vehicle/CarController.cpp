/*
 * Drives an arcade car in fixed steps: the inputs become a signed speed and a yaw, these give a
 * target point on the ground, and the motion goes to the physics body as a velocity, or straight
 * to the transform without a live body. The yaw is held here and taken from the transform again
 * when something else has turned the car. The stages depend on their order, since steering scales
 * with the new speed and the tilt with the final ground point. The distance added up here also
 * turns the wheels, and CarWheels reads it.
 */
#include "packages/vehicle/CarController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/world/Terrain.h"
#include "packages/vehicle/VehicleManager.h"

namespace vehicle {

using engine::Quat;
using engine::Vec3;

namespace {

// An infinite value gives 0 as well, not the nearer limit.
float Clamped(float value, float low, float high) { return std::isfinite(value) ? std::clamp(value, low, high) : 0.0f; }

/// Moves `value` toward 0 by `amount` without crossing it.
float TowardZero(float value, float amount) {
  if (value > 0) return std::max(0.0f, value - amount);
  return std::min(0.0f, value + amount);
}

Vec3 HeadingForward(float yawDegrees) {
  float radians = yawDegrees * engine::kDegToRad;
  return {std::sin(radians), 0, std::cos(radians)};
}

// fmod keeps the sign, so -30 stays -30 and becomes 330 here.
float WrapDegrees(float degrees) {
  degrees = std::fmod(degrees, 360.0f);
  return degrees < 0 ? degrees + 360.0f : degrees;
}

}  // namespace

const engine::OpTable& CarController::StaticOperations() {
  static const engine::OpTable table = engine::MakeOps<CarController>({
      {"ToggleEngine", &CarController::ToggleEngine},
      {"StartEngine", &CarController::StartEngine},
      {"StopEngine", &CarController::StopEngine},
      {"Halt", &CarController::Halt},
  });
  return table;
}

const engine::FieldTable& CarController::StaticFields() {
  static const engine::FieldTable table = engine::MakeFields<CarController>({
      {"engineRunning", &CarController::engineRunning},
      {"readPlayerInput", &CarController::readPlayerInput},
      {"throttleInput", &CarController::throttleInput},
      {"steerInput", &CarController::steerInput},
      {"maxSpeed", &CarController::maxSpeed},
      {"speed", [](const CarController& car) -> engine::FieldValue { return car.speed(); }},
  });
  return table;
}

void CarController::SetInput(float throttle, float steer, float brake) {
  throttleInput = Clamped(throttle, -1, 1);
  steerInput = Clamped(steer, -1, 1);
  brakeInput = Clamped(brake, 0, 1);
}

void CarController::ToggleEngine() {
  if (engineRunning)
    StopEngine();
  else
    StartEngine();
}

void CarController::StartEngine() { engineRunning = true; }

void CarController::StopEngine() {
  throttleInput = 0;
  engineRunning = false;
}

void CarController::Halt() {
  speed_ = 0;
  // A kinematic body's velocity is left alone; FixedUpdate holds such a car's speed at 0 anyway.
  if (engine::PhysicsBody* body = Body(); body && !body->isKinematic) body->velocity = {};
}

bool CarController::isActivePlayerVehicle() const {
  VehicleManager* manager = VehicleManager::Find(engine());
  return manager && manager->activePlayerVehicle.Get() == this;
}

engine::PhysicsBody* CarController::Body() {
  // Looked up again as long as the reference is empty, so a body added after Awake is still found.
  if (!body_) body_.Reset(GetComponent<engine::PhysicsBody>());
  return body_.Get();
}

void CarController::Awake() {
  if (!Body())
    engine().log().Error("CarController on '" + gameObject().Path() +
                         "' has no PhysicsBody; it moves its transform itself and cannot be parked");
}

void CarController::OnEnable() {
  if (VehicleManager* manager = VehicleManager::Find(engine())) manager->Register(*this);
}

void CarController::OnDisable() {
  if (VehicleManager* manager = VehicleManager::Find(engine())) manager->Unregister(*this);
}

void CarController::ReadPlayerInput() {
  if (!readPlayerInput || !isActivePlayerVehicle()) return;
  const engine::Input& input = engine().input();
  SetInput(input.GetAxis("Vertical"), input.GetAxis("Horizontal"), input.GetKey("Space") ? 1.0f : 0.0f);
}

float CarController::HeadingFromTransform(float fallback) const {
  Vec3 forward = transform().forward();
  if (std::abs(forward.x) < 1e-6f && std::abs(forward.z) < 1e-6f) return fallback;
  return WrapDegrees(std::atan2(forward.x, forward.z) * engine::kRadToDeg);
}

// An exact comparison works because writtenRotation_ is read back from the transform after the
// write. On a sideways slope the tilted forward, once flattened, points slightly off yaw_, so
// reading it back each step would slowly turn the car.
bool CarController::HeadingIsOurs() const { return yawKnown_ && transform().rotation() == writtenRotation_; }

float CarController::headingDegrees() const { return HeadingIsOurs() ? yaw_ : HeadingFromTransform(yaw_); }

void CarController::SyncHeading() {
  // Someone else placed or turned the car since the last step: take its heading from the transform.
  if (!HeadingIsOurs()) yaw_ = HeadingFromTransform(yaw_);
  yawKnown_ = true;
}

// Throttle or coasting acts first, then the brake, then the limits. At full throttle and full
// brake with the default rates, a 0.02 second step from speed 10 adds 0.16 and takes off 0.5,
// giving 9.66. Negative throttle on a car rolling forward slows it at the acceleration rate and
// then carries it into reverse.
void CarController::UpdateSpeed(float dt) {
  const float throttle = engineRunning ? Clamped(throttleInput, -1, 1) : 0.0f;
  const float brake = Clamped(brakeInput, 0, 1);
  if (throttle != 0)
    speed_ += throttle * std::max(0.0f, acceleration) * dt;
  else
    speed_ = TowardZero(speed_, std::max(0.0f, rollingResistance) * dt);
  if (brake > 0) speed_ = TowardZero(speed_, brake * std::max(0.0f, brakeDeceleration) * dt);
  speed_ = std::clamp(speed_, -std::max(0.0f, maxReverseSpeed), std::max(0.0f, maxSpeed));
  // clamp lets a NaN through, and without this reset it would stay in the speed and spread to the
  // position.
  if (!std::isfinite(speed_)) speed_ = 0;
}

void CarController::FixedUpdate() {
  // Comes before the parked check, so the inputs stay current on a parked car too.
  ReadPlayerInput();
  engine::PhysicsBody* body = Body();
  if (body && body->isKinematic) {
    speed_ = 0;  // parked: whatever moves it is the game's code, and it starts from rest when unparked
    return;
  }
  const float dt = static_cast<float>(engine().time().fixedDeltaTime);
  // MoveTo divides by dt, so a zero step must stop here.
  if (!(dt > 0)) return;

  SyncHeading();
  UpdateSpeed(dt);

  // Turning needs rolling: the rate grows with speed and flips when reversing, as a real car's does.
  float steerScale = fullSteerSpeed > 0 ? std::clamp(speed_ / fullSteerSpeed, -1.0f, 1.0f)
                                        : (speed_ > 0 ? 1.0f : (speed_ < 0 ? -1.0f : 0.0f));
  // With the default rates, full steer at speed 2 has scale 0.5 and turns 0.9 degrees in 0.02
  // seconds; at speed -2 it turns 0.9 degrees the other way.
  yaw_ = WrapDegrees(yaw_ + Clamped(steerInput, -1, 1) * steerDegreesPerSecond * steerScale * dt);

  const Vec3 start = transform().position();
  Vec3 target = start + HeadingForward(yaw_) * (speed_ * dt);

  if (limitToArea) {
    if (areaMin.x > areaMax.x || areaMin.z > areaMax.z) {
      if (!reportedArea_)
        engine().log().Error("CarController on '" + gameObject().Path() +
                             "': areaMin lies beyond areaMax, so the area is ignored");
      reportedArea_ = true;
    } else {
      Vec3 inside{std::clamp(target.x, areaMin.x, areaMax.x), target.y, std::clamp(target.z, areaMin.z, areaMax.z)};
      // A target x of 500.3 against an edge at 500 is cut to 500 and the speed drops to 0, even
      // when the car meets the edge at a shallow angle.
      if (inside.x != target.x || inside.z != target.z) speed_ = 0;  // the edge stops the car like a wall
      target = inside;
    }
  }

  const engine::Terrain* terrain = engine::Terrain::Active(engine());
  // Sampled after the area clamp, so the height belongs to the point the car really gets.
  target.y = terrain ? terrain->SampleHeight(target) : 0.0f;
  Vec3 up = alignToGround && terrain ? terrain->Normal(target.x, target.z) : Vec3::Up();
  Vec3 forward = HeadingForward(yaw_);
  Quat rotation = Quat::AngleAxis(yaw_, Vec3::Up());
  // Taking the part along the normal out of the flat forward leaves a direction lying in the
  // slope.
  if (up != Vec3::Up()) rotation = Quat::LookRotation(forward - up * engine::Dot(forward, up), up);
  transform().SetRotation(rotation);
  writtenRotation_ = transform().rotation();

  // Measured from the planned target, because a body has not moved yet at this point. The flat
  // forward leaves climbing out, and a step cut short by the area edge counts just its shortened
  // length.
  const float driven = engine::Dot(target - start, forward);
  MoveTo(target, dt);
  distance_ += driven;
  SpinWheels(driven);
}

void CarController::MoveTo(Vec3 target, float dt) {
  engine::PhysicsBody* body = Body();
  if (!body || !body->IsActiveAndEnabled()) {
    transform().SetPosition(target);
    return;
  }
  // The body steps after every FixedUpdate: choose the velocity that, after its gravity and drag, lands exactly
  // on the target, so its velocity tells others how the car moves.
  Vec3 wanted = (target - transform().position()) / dt;
  Vec3 gravity = body->useGravity ? engine().physics().gravity : Vec3{};
  float keep = body->drag > 0 ? std::max(0.0f, 1.0f - body->drag * dt) : 1.0f;
  // Drag 50 with a 0.02 second step leaves nothing of the velocity, and dividing by that would
  // blow up. The transform is placed directly instead, with a velocity that cancels the gravity of
  // the coming step.
  if (keep < 1e-3f) {
    transform().SetPosition(target);
    body->velocity = gravity * -dt;
    return;
  }
  // The body's step undoes both terms: for a wanted 10 with drag 0.5 and a 0.02 second step, keep
  // is 0.99 and the velocity is set to about 10.1.
  body->velocity = wanted / keep - gravity * dt;
}

void CarController::SpinWheels(float distance) {
  if (wheels.empty()) return;
  // Distance over radius is an angle in radians: 0.35 units on a 0.35 wheel is 1 radian, about
  // 57.3 degrees.
  if (wheelRadius > 0) wheelSpin_ = WrapDegrees(wheelSpin_ + distance / wheelRadius * engine::kRadToDeg);
  if (wheelRest_.size() != wheels.size()) wheelRest_.resize(wheels.size());
  for (std::size_t i = 0; i < wheels.size(); ++i) {
    engine::GameObject* wheel = wheels[i].Get();
    if (!wheel) continue;
    auto& [known, rest] = wheelRest_[i];
    // A wheel new to this slot has its rest rotation taken before the first spin is written. Later
    // poses start from that rest and the total spin, so rounding errors do not build up.
    if (known.Get() != wheel) {
      known.Reset(wheel);
      rest = wheel->transform().localRotation();
    }
    // About the car's axle (the parent's x axis), whatever way the wheel's mesh was laid on its side.
    wheel->transform().SetLocalRotation(Quat::AngleAxis(wheelSpin_, Vec3::Right()) * rest);
  }
}

}  // namespace vehicle
