#pragma once
// The car's wheels as the player sees them: rolling with the car's speed, the front pair turning with the steering.
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
}

namespace vehicle {

class CarController;

/// On a car's root, beside its CarController. Each wheel is a pivot (turned about its local up axis when it
/// steers) with a tyre below it that rolls about the pivot's local x axis (the axle). Posed after the frame's
/// driving, from the distance the controller drove and its steer input; a parked car's wheels stay as they are.
class CarWheels : public engine::Component {
  HG_COMPONENT(CarWheels)

  /// One wheel: the steering pivot and the rolling tyre (which may be the same object).
  struct Wheel {
    engine::Ref<engine::GameObject> pivot;
    engine::Ref<engine::GameObject> tyre;
    bool steers = false;
  };

  std::vector<Wheel> wheels;
  /// Must be above 0 for the tyres to roll.
  float wheelRadius = 0.35f;
  /// The front wheels' angle at full steer.
  float maxSteerDegrees = 30;
  /// How quickly the wheels follow the steering, per second (0: at once).
  float steerResponse = 10;

  /// The tyres' roll, degrees in 0..360.
  float spinDegrees() const { return spin_; }
  /// The steering wheels' current angle, degrees (positive turns right).
  float steerDegrees() const { return steer_; }

  void LateUpdate() override;

 private:
  void CaptureRest();
  CarController* Car();

  struct Rest {
    engine::Quat pivot;
    engine::Quat tyre;
  };
  engine::Ref<CarController> car_;
  std::vector<Rest> rest_;
  float spin_ = 0;
  float steer_ = 0;
  bool posed_ = false;
  double lastDistance_ = 0;
  bool hasDistance_ = false;
};

}  // namespace vehicle
