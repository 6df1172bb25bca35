/*
 * Poses a car's wheels after movement, rolling them by the distance the controller has driven and
 * easing the steered ones toward the steer input. Local rotations are rebuilt from a captured rest
 * pose plus the current angles, so the capture has to come before the first pose is written.
 */
#include "packages/vehicle/CarWheels.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "packages/vehicle/CarController.h"

namespace vehicle {

using engine::Quat;
using engine::Vec3;

const engine::OpTable& CarWheels::StaticOperations() {
  static const engine::OpTable table;
  return table;
}

CarController* CarWheels::Car() {
  if (!car_) car_.Reset(GetComponent<CarController>());
  return car_.Get();
}

void CarWheels::CaptureRest() {
  rest_.clear();
  for (const Wheel& wheel : wheels) {
    Rest rest{Quat::Identity(), Quat::Identity()};
    if (const engine::GameObject* pivot = wheel.pivot.Get()) rest.pivot = pivot->transform().localRotation();
    if (const engine::GameObject* tyre = wheel.tyre.Get()) rest.tyre = tyre->transform().localRotation();
    rest_.push_back(rest);
  }
}

void CarWheels::LateUpdate() {
  CarController* car = Car();
  const float dt = static_cast<float>(engine().time().deltaTime);
  if (!car || !(dt > 0)) return;
  // Once posed, the local rotations already contain steer and roll and could no longer serve as
  // the rest.
  if (rest_.size() != wheels.size()) CaptureRest();

  // The ground the car covered since the last frame, as its fixed steps drove it, so the tread never slips.
  const double distance = car->distanceDriven();
  // The first frame just records the distance, so ground covered earlier causes no jump. The
  // subtraction is done in double, which keeps small steps exact on a long drive.
  const float rolled = hasDistance_ ? static_cast<float>(distance - lastDistance_) : 0.0f;
  lastDistance_ = distance;
  hasDistance_ = true;
  if (wheelRadius > 0 && rolled != 0) {
    spin_ = std::fmod(spin_ + rolled / wheelRadius * engine::kRadToDeg, 360.0f);
    if (spin_ < 0) spin_ += 360.0f;
  }
  const float wanted =
      std::clamp(std::isfinite(car->steerInput) ? car->steerInput : 0.0f, -1.0f, 1.0f) * maxSteerDegrees;
  const float before = steer_;
  // A response of 10 and a 0.02 second frame close a fifth of the gap: toward 30 degrees from 0,
  // the wheel goes to 6, then 10.8. The cap at 1 stops a long frame from overshooting.
  steer_ = steerResponse > 0 ? steer_ + (wanted - steer_) * std::min(1.0f, dt * steerResponse) : wanted;
  // Easing alone would keep creeping closer; snapping lets the steer settle so the early return
  // below can take effect.
  if (std::abs(steer_ - wanted) < 0.01f) steer_ = wanted;
  if (posed_ && rolled == 0 && steer_ == before) return;  // nothing moved: no writes
  posed_ = true;

  for (std::size_t i = 0; i < wheels.size(); ++i) {
    const Wheel& wheel = wheels[i];
    engine::GameObject* pivot = wheel.pivot.Get();
    engine::GameObject* tyre = wheel.tyre.Get();
    // When pivot and tyre are the same object, the tyre branch writes both turns at once.
    if (pivot && pivot != tyre)
      pivot->transform().SetLocalRotation(Quat::AngleAxis(wheel.steers ? steer_ : 0.0f, Vec3::Up()) * rest_[i].pivot);
    // The roll is about the axle, the parent's x axis, whatever way the tyre's mesh was laid on its side.
    if (tyre) {
      Quat roll = Quat::AngleAxis(spin_, Vec3::Right());
      // The roll applies first and the steer turns the result; the other way round, the steered
      // wheel would tumble about the car's axle.
      if (tyre == pivot && wheel.steers) roll = Quat::AngleAxis(steer_, Vec3::Up()) * roll;
      tyre->transform().SetLocalRotation(roll * rest_[i].tyre);
    }
  }
}

}  // namespace vehicle
