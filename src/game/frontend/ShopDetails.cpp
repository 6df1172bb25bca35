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

}  // namespace game
