#pragma once
// The chase camera that follows the player's car.
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace vehicle {

class CarController;

/// On the car camera object. In LateUpdate it glides to `distance` behind and `height` above its target (behind
/// along the car's heading, ignoring its tilt) and looks at the car. With no target it stays where it is.
class CarCamera : public engine::Component {
  HG_COMPONENT(CarCamera)

  /// Set it through SetTarget to make the car the player's; setting the field only changes what is followed.
  engine::Ref<CarController> target;
  float distance = 6;
  float height = 2.5f;
  /// Height above the car's pivot the camera looks at.
  float lookHeight = 1;
  /// How fast the camera closes the gap, per second of game time (0 or less: it jumps into place).
  float followSharpness = 4;

  /// Follows the car and makes it the VehicleManager's active player vehicle. Null stops following and, when the
  /// old target was the active player vehicle, clears that.
  void SetTarget(CarController* car);
  /// Jumps into the follow position at once (after a teleport or a scene start).
  void SnapToTarget();

  void LateUpdate() override;

 private:
  /// Where the camera wants to be for the current target.
  engine::Vec3 DesiredPosition(const CarController& car) const;
  void LookAtTarget(const CarController& car);
};

}  // namespace vehicle
