/*
 * Grants ownership and reserve rounds on the weapon found in the caller's set, then hides the
 * pick-up; a slot without a weapon leaves it unspent for a later try.
 */
#include "packages/fps/WeaponPickup.h"

#include <string>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "packages/fps/Weapon.h"
#include "packages/fps/WeaponSet.h"

namespace fps {

const engine::OpTable& WeaponPickup::StaticOperations() {
  static const engine::OpTable table;
  return table;
}

void WeaponPickup::PickUp(WeaponSet& set) {
  if (pickedUp) return;
  Weapon* weapon = set.WeaponAt(weaponSlot);
  if (!weapon) {
    engine().log().Error("WeaponPickup '" + gameObject().name() + "': the weapon set has no weapon in slot " +
                         std::to_string(weaponSlot));
    return;
  }
  pickedUp = true;
  weapon->owned = true;
  // A negative count adds nothing, so a pick-up can't drain the reserve.
  weapon->ammo += std::max(0, ammo);
  gameObject().SetActive(false);
}

}  // namespace fps
