#pragma once
// A weapon lying in the world: walking into it grants the weapon and its rounds.
#include "engine/scene/Component.h"

namespace fps {

class WeaponSet;

/// On a pick-up object tagged "Usable" with a trigger collider; the player's side calls PickUp on contact.
class WeaponPickup : public engine::Component {
  HG_COMPONENT(WeaponPickup)

  /// The slot of the weapon it grants in the set's weaponOrder.
  int weaponSlot = 1;
  /// Rounds added to that weapon's reserve.
  int ammo = 30;
  /// Set by the first pick-up; later ones do nothing.
  bool pickedUp = false;

  /// Grants the weapon (owned, ammo added) and hides the pick-up, once.
  void PickUp(WeaponSet& set);
};

}  // namespace fps
