/*
 * Keeps the player's grenade count in step with three other places: the saved store, the grenade
 * weapon's ammo and the on-screen button and label. Awake hooks death and throws, Start loads the
 * count from the store into the weapon, and from then on each throw or pick-up updates the count
 * and redraws it. Death is passed to the live mode, and a revive comes back through
 * RestartCharacter.
 */
#include "game/core/PlayerScript.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/MatchMode.h"
#include "packages/fps/FPSLook.h"
#include "packages/fps/FPSMovement.h"
#include "packages/fps/FPSPlayer.h"
#include "packages/fps/Weapon.h"
#include "packages/fps/WeaponPickup.h"
#include "packages/fps/WeaponSet.h"

namespace game {

engine::Ref<PlayerScript> PlayerScript::instance;

const engine::OpTable& PlayerScript::StaticOperations() {
  static const engine::OpTable table = engine::MakeOps<PlayerScript>({
      {"PlayerDiedFunc", &PlayerScript::PlayerDiedFunc},
      {"RemainingGrenades", &PlayerScript::RemainingGrenades},
      {"WeaponFinderDelay", &PlayerScript::WeaponFinderDelay},
  });
  return table;
}

const engine::FieldTable& PlayerScript::StaticFields() {
  static const engine::FieldTable table = engine::MakeFields<PlayerScript>({
      {"noOfGrenades", &PlayerScript::noOfGrenades},
  });
  return table;
}

void PlayerScript::Awake() {
  // The first component to wake holds the shared reference; a later one does not replace it while
  // that one exists.
  if (!instance) instance = this;
  // The character's death and the grenade throw are reported here.
  if (auto* fpsPlayer = GetComponent<fps::FPSPlayer>()) fpsPlayer->onDied = [this] { PlayerDiedFunc(); };
  if (auto* weapons = weaponSetIns.Get()) weapons->onGrenadeThrown = [this] { RemainingGrenades(); };
}

void PlayerScript::Start() {
  StartCoroutine(WeaponFinderDelay());
  const int stored = engine().store().GetInt("NoOfGrenades");
  noOfGrenades = std::max(0, stored);
  // A save from before throws were held at 0 may carry a negative count: it owes nothing.
  if (stored < 0) engine().store().SetInt("NoOfGrenades", 0);
  ShowGrenades();
  // With no grenades Start ends here, so the grenade weapon's `owned` and `ammo` are left as they
  // were.
  if (noOfGrenades <= 0) {
    if (grenadeBtn) grenadeBtn->SetActive(false);
    return;
  }
  if (grenadeBtn) grenadeBtn->SetActive(true);
  auto* weapons = weaponSetIns.Get();
  // Slot 10 needs at least 11 entries, so the size is tested before the slot is read.
  if (!weapons || static_cast<int>(weapons->weaponOrder.size()) <= kGrenadeSlot ||
      !weapons->weaponOrder[kGrenadeSlot]) {
    engine().log().Error("PlayerScript: grenades owned but the weapon set has no grenade in slot 10");
    return;
  }
  grenadeObj = weapons->weaponOrder[kGrenadeSlot];
  if (auto* grenade = grenadeObj->GetComponent<fps::Weapon>()) {
    grenade->owned = true;
    // Loads the weapon with the stored count, so that a later pick-up, which reads the count back
    // from `ammo`, includes the bought grenades.
    grenade->ammo = noOfGrenades;
  }
}

void PlayerScript::ShowGrenades() {
  if (noOfGrenadesText) noOfGrenadesText->text = std::to_string(noOfGrenades);
}

engine::Routine PlayerScript::WeaponFinderDelay() {
  // By then the weapon set has chosen its first weapon.
  co_await engine::WaitForSecondsRealtime(0.25);
  auto* weapons = weaponSetIns.Get();
  if (!weapons) co_return;
  int slot = weapons->firstWeaponSlot;
  if (slot < 0 || slot >= static_cast<int>(weapons->weaponOrder.size()) || !weapons->weaponOrder[slot]) co_return;
  weaponObj = weapons->weaponOrder[slot];
  gunBehaviorIns = weaponObj->GetComponent<fps::Weapon>();
  // The button is also hidden when the slot's object carries no weapon component.
  if (flashLightBtn) flashLightBtn->SetActive(gunBehaviorIns && gunBehaviorIns->usesLight);
}

void PlayerScript::PlayerDiedFunc() {
  // With no mode running the player just stays dead.
  auto* gm = GameManager::instance.Get();
  MatchMode* live = gm ? gm->LiveMode() : nullptr;
  if (!live) return;
  engine().log().Info("Player Died " + std::string(live->ModeName()));
  live->PlayerDied();
}

void PlayerScript::RemainingGrenades() {
  noOfGrenades = std::max(0, noOfGrenades - 1);
  // Grenades picked up in the match go first and are never stored; the bought ones left are, never below 0.
  auto& store = engine().store();
  // Example: 3 stored and 2 picked up make 5 in hand. Two throws leave 4, then 3, and the store
  // stays at 3; the third leaves 2 and the store drops to 2. Holding the count at 0 above also
  // matters here, because std::clamp needs an upper bound no lower than its lower one.
  store.SetInt("NoOfGrenades", std::clamp(static_cast<int>(store.GetInt("NoOfGrenades")), 0, noOfGrenades));
  ShowGrenades();
  if (noOfGrenades <= 0 && grenadeBtn) grenadeBtn->SetActive(false);
}

// The start-up routines are started one after another without waiting for any to finish, so the
// look is enabled in the same call.
void PlayerScript::RestartCharacter() {
  if (auto* fpsPlayer = GetComponent<fps::FPSPlayer>()) StartCoroutine(fpsPlayer->StartUp());
  if (auto* weapons = weaponSetIns.Get()) StartCoroutine(weapons->StartUp());
  if (auto* movement = GetComponent<fps::FPSMovement>()) StartCoroutine(movement->StartUp());
  if (auto* look = lookIns.Get()) look->SetEnabled(true);
}

void PlayerScript::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject& object = other.gameObject();
  if (!object.CompareTag("Usable")) return;
  auto* pickup = object.GetComponent<fps::WeaponPickup>();
  if (!pickup || !weaponSetIns) return;
  // The pick-up has to come first, since GrenadesPickedUp reads the weapon's ammo as the pick-up
  // left it.
  pickup->PickUp(*weaponSetIns);
  if (pickup->weaponSlot == kGrenadeSlot) GrenadesPickedUp();
  engine().log().Info("Entered in " + object.name());
}

void PlayerScript::GrenadesPickedUp() {
  auto* grenade = weaponSetIns ? weaponSetIns->WeaponAt(kGrenadeSlot) : nullptr;
  if (!grenade) return;
  // The count in hand is what the grenade weapon holds, so the control and its label show what can be thrown.
  noOfGrenades = std::max(0, grenade->ammo);
  // Start may have returned before setting this reference, when the player began with no grenades.
  grenadeObj = &grenade->gameObject();
  ShowGrenades();
  if (grenadeBtn) grenadeBtn->SetActive(noOfGrenades > 0);
}

}  // namespace game
