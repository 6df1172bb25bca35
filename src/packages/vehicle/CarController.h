#pragma once
// The drivable car: arcade driving on the terrain, driven by inputs the game or the player's axes set.
#include <utility>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
class PhysicsBody;
}  // namespace engine

namespace vehicle {

class VehicleManager;

/// Arcade car on the root of a car, next to an engine::PhysicsBody and a collider. Each fixed step it turns the
/// inputs into a signed speed along its heading, keeps the car on the terrain (flat height 0 without one),
/// optionally tilted to the slope and inside an area, and hands the resulting motion to the body. A kinematic
/// body means the car is parked: it stays put and its speed is 0. Without a body it moves its transform itself.
class CarController : public engine::Component {
  HG_COMPONENT(CarController)
  HG_FIELDS

  // Inputs, read each fixed step. The player's axes overwrite them while this is the active player vehicle.
  /// -1 (full reverse) .. 1 (full forward); acts only while the engine runs.
  float throttleInput = 0;
  /// -1 (left) .. 1 (right).
  float steerInput = 0;
  /// 0 .. 1.
  float brakeInput = 0;
  /// While set and this is the VehicleManager's active player vehicle, the inputs come from the axes
  /// "Vertical" and "Horizontal" and the key "Space" (brake).
  bool readPlayerInput = true;

  bool engineRunning = false;

  /// Top forward speed, world units per second.
  float maxSpeed = 20;
  /// Top reverse speed (a positive number).
  float maxReverseSpeed = 6;
  /// Speed gained per second at full throttle.
  float acceleration = 8;
  /// Speed lost per second at full brake.
  float brakeDeceleration = 25;
  /// Speed lost per second while coasting (no throttle, or the engine off).
  float rollingResistance = 2;
  /// Turn rate at full steer once the car moves at fullSteerSpeed or faster.
  float steerDegreesPerSecond = 90;
  /// Below this speed the turn rate scales down linearly, to none at a standstill.
  float fullSteerSpeed = 4;
  /// Tilt the car to the terrain's slope (else it stays upright).
  bool alignToGround = true;

  /// Keep the car inside the x/z rectangle areaMin..areaMax; hitting its edge stops the car there.
  bool limitToArea = false;
  engine::Vec3 areaMin{-500, 0, -500};
  engine::Vec3 areaMax{500, 0, 500};

  /// Wheel objects the renderer draws; each spins about its parent's x axis (the axle) by the distance driven.
  /// A car posed by a CarWheels leaves this empty.
  std::vector<engine::Ref<engine::GameObject>> wheels;
  /// Must be above 0 for the wheels to spin.
  float wheelRadius = 0.35f;

  /// Sets the three inputs, clamped to their ranges (a value that is not a number reads as 0).
  void SetInput(float throttle, float steer, float brake);
  /// Starts a stopped engine; stops a running one, zeroing the throttle input.
  void ToggleEngine();
  void StartEngine();
  /// Stops the engine and zeroes the throttle input, so the car rolls out.
  void StopEngine();
  /// Kills the car's speed at once (the game places or parks the car).
  void Halt();

  /// Signed speed along the car's forward, world units per second (negative when reversing).
  float speed() const { return speed_; }
  /// Heading about the world up axis, degrees (0 looks along +z, 90 along +x).
  float headingDegrees() const;
  /// Signed distance driven since the car was made.
  double distanceDriven() const { return distance_; }
  /// Current wheel spin, degrees in 0..360.
  float wheelSpinDegrees() const { return wheelSpin_; }
  /// True when the scene's VehicleManager names this car as the active player vehicle.
  bool isActivePlayerVehicle() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;

 private:
  void ReadPlayerInput();
  /// The heading from the transform, unless the rotation is still the one this controller wrote.
  void SyncHeading();
  /// The transform's forward flattened onto the ground, as a heading; `fallback` when it points straight up.
  float HeadingFromTransform(float fallback) const;
  bool HeadingIsOurs() const;
  void UpdateSpeed(float dt);
  /// Moves to `target` over the step, through the body when there is a live one.
  void MoveTo(engine::Vec3 target, float dt);
  void SpinWheels(float distance);
  engine::PhysicsBody* Body();

  engine::Ref<engine::PhysicsBody> body_;
  float speed_ = 0;
  float yaw_ = 0;
  bool yawKnown_ = false;
  engine::Quat writtenRotation_;
  double distance_ = 0;
  float wheelSpin_ = 0;
  /// Each wheel with the local rotation it had before spinning.
  std::vector<std::pair<engine::Ref<engine::GameObject>, engine::Quat>> wheelRest_;
  bool reportedArea_ = false;
};

}  // namespace vehicle
