/*
 * Follows a car from behind by easing toward a point worked out from its heading, then turning to
 * look at it. SetTarget also keeps the VehicleManager's active player vehicle in step with the
 * followed car. Both the jump and the glide use the same desired position, so they settle in the
 * same place.
 */
#include "packages/vehicle/CarCamera.h"

#include <cmath>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "packages/vehicle/CarController.h"
#include "packages/vehicle/VehicleManager.h"

namespace vehicle {

using engine::Vec3;

const engine::OpTable& CarCamera::StaticOperations() {
  static const engine::OpTable table = engine::MakeOps<CarCamera>({
      {"SnapToTarget", &CarCamera::SnapToTarget},
  });
  return table;
}

void CarCamera::SetTarget(CarController* car) {
  // Read before the reset, because clearing needs to know whether the old car is still the active
  // one; another car made active meanwhile is left alone.
  CarController* previous = target.Get();
  target.Reset(car);
  VehicleManager* manager = VehicleManager::Find(engine());
  if (!manager) {
    if (car)
      engine().log().Error("CarCamera on '" + gameObject().Path() + "': no enabled VehicleManager, so '" +
                           car->gameObject().Path() + "' is followed but does not become the player's vehicle");
    return;
  }
  if (car)
    manager->SetActivePlayerVehicle(car);
  else if (previous && manager->activePlayerVehicle.Get() == previous)
    manager->ClearActivePlayerVehicle();
}

Vec3 CarCamera::DesiredPosition(const CarController& car) const {
  // Behind along the heading, not the tilted forward, so slopes do not swing the camera up and down.
  float radians = car.headingDegrees() * engine::kDegToRad;
  Vec3 back{-std::sin(radians), 0, -std::cos(radians)};
  return car.transform().position() + back * distance + Vec3::Up() * height;
}

void CarCamera::LookAtTarget(const CarController& car) {
  Vec3 look = car.transform().position() + Vec3::Up() * lookHeight;
  // A camera sitting on the look point has no direction to face, so it keeps its rotation.
  if (engine::Length(look - transform().position()) > 1e-4f) transform().LookAt(look);
}

void CarCamera::SnapToTarget() {
  CarController* car = target.Get();
  if (!car) return;
  transform().SetPosition(DesiredPosition(*car));
  LookAtTarget(*car);
}

void CarCamera::LateUpdate() {
  CarController* car = target.Get();
  if (!car) return;
  const float dt = static_cast<float>(engine().time().deltaTime);
  // Tested before the pause check, so a jumping camera still takes its place while game time
  // stands still.
  if (followSharpness <= 0) {
    SnapToTarget();
    return;
  }
  if (!(dt > 0)) return;  // paused: hold still
  // Exponential easing closes the same share of the gap per second whatever the frame rate.
  float share = 1.0f - std::exp(-followSharpness * dt);
  // Sharpness 4 and a 0.02 second frame give a share of about 0.077. The position moves first so
  // that the look direction starts from the new place.
  transform().SetPosition(engine::Lerp(transform().position(), DesiredPosition(*car), share));
  LookAtTarget(*car);
}

}  // namespace vehicle
