/*
 * Publishes the shop ratings of guns and cars through field tables, so they can be read by name.
 * The operation tables are empty and no method computes anything; each table is built on first use
 * and then shared.
 */
#include "game/frontend/ShopDetails.h"

namespace game {

// Display data only: nothing to call.
const engine::OpTable& GunDetails::StaticOperations() {
  static const engine::OpTable table = engine::MakeOps<GunDetails>({});
  return table;
}

const engine::OpTable& CarSpecifications::StaticOperations() {
  static const engine::OpTable table = engine::MakeOps<CarSpecifications>({});
  return table;
}

const engine::FieldTable& GunDetails::StaticFields() {
  static const engine::FieldTable table = engine::MakeFields<GunDetails>({
      {"power", &GunDetails::power},
      {"range", &GunDetails::range},
      {"accuracy", &GunDetails::accuracy},
      {"damage", &GunDetails::damage},
  });
  return table;
}

const engine::FieldTable& CarSpecifications::StaticFields() {
  // The car figures go out unscaled: a carSpeed of 250 reads as 250, not as the half-filled bar it
  // gives.
  static const engine::FieldTable table = engine::MakeFields<CarSpecifications>({
      {"carName", &CarSpecifications::carName},
      {"carSpeed", &CarSpecifications::carSpeed},
      {"carPower", &CarSpecifications::carPower},
      {"carBrake", &CarSpecifications::carBrake},
  });
  return table;
}

}  // namespace game
