#pragma once
// Display data on the shop's gun and car objects: what their rating bars show. No behaviour.
#include <string>

#include "engine/scene/Component.h"

namespace game {

/// A gun's four shop ratings, each a bar's fill fraction (0 to 1).
class GunDetails : public engine::Component {
  HG_COMPONENT(GunDetails)
  HG_FIELDS

  float power = 0;
  float range = 0;
  float accuracy = 0;
  float damage = 0;
};

/// A car's shop name and ratings; the bars show carSpeed / 500, carPower / 1000 and carBrake / 5000.
class CarSpecifications : public engine::Component {
  HG_COMPONENT(CarSpecifications)
  HG_FIELDS

  std::string carName;
  int carSpeed = 0;
  int carPower = 0;
  int carBrake = 0;
};

}  // namespace game
