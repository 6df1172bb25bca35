/*
 * Each frame moves the hum's volume towards a target worked out from the car's state and throttle.
 */
#include "packages/vehicle/EngineHum.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "packages/vehicle/CarController.h"

namespace vehicle {

const engine::OpTable& EngineHum::StaticOperations() {
  static const engine::OpTable table;
  return table;
}

CarController* EngineHum::Car() {
  if (!car_) car_.Reset(GetComponent<CarController>());
  return car_.Get();
}

float EngineHum::TargetVolume() {
  CarController* car = Car();
  if (!car || !car->engineRunning || !car->isActivePlayerVehicle()) return 0;
  // A NaN or infinite throttle counts as none; reverse sounds like forward, so -0.5 gives 0.25 +
  // 0.65 * 0.5 = 0.575 by default.
  const float throttle = std::isfinite(car->throttleInput) ? std::min(std::abs(car->throttleInput), 1.0f) : 0.0f;
  return idleVolume + (fullVolume - idleVolume) * throttle;
}

void EngineHum::Update() {
  engine::AudioSource* hum = source.Get();
  if (!hum) return;
  const float dt = static_cast<float>(engine().time().deltaTime);
  const float wanted = TargetVolume();
  // With response 8, a 0.02 s step closes 16% of the gap; min stops a long frame from
  // overshooting.
  if (response > 0 && dt > 0)
    hum->volume += (wanted - hum->volume) * std::min(1.0f, dt * response);
  else if (response <= 0)
    hum->volume = wanted;
  if (std::abs(hum->volume - wanted) < 1e-3f) hum->volume = wanted;
}

}  // namespace vehicle
