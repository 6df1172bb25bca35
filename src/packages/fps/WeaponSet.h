#pragma once
// The guns and grenades the player carries: choosing the first weapon, firing, reloading, refills.
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "packages/common/Damage.h"

namespace fps {

class Weapon;

/// On the player's inner object. `weaponOrder` holds the weapon objects by slot number (slot 0 may be empty;
/// the grenade weapon sits in kGrenadeSlot). One weapon is shown at a time: the gun in hand, or the grenade when
/// it is taken in hand; a grenade thrown from the button while a gun is held stays unseen.
class WeaponSet : public engine::Component {
  HG_COMPONENT(WeaponSet)
  HG_FIELDS

  static constexpr int kGrenadeSlot = 10;
  /// The stored key of the gun chosen in the menu.
  static constexpr const char* kSelectedWeaponKey = "SelectedWeapon";

  std::vector<engine::Ref<engine::GameObject>> weaponOrder;
  /// The gun the start-up chose (from the stored choice); Refill fills it.
  int firstWeaponSlot = -1;
  /// The gun in hand; -1 when there is none.
  int currentSlot = -1;
  /// Whose colliders the shots skip and who counts as attacker; empty: this object.
  engine::Ref<engine::GameObject> shooter;
  /// Where shots start and which way they go (the camera); empty: this object.
  engine::Ref<engine::GameObject> aimSource;

  /// Every gunshot and blast, with its position.
  std::function<void(engine::Vec3)> onShot;
  /// Each round (or pellet) of a gun in the set that struck something that takes damage and was alive; `killed`
  /// when that round finished it off. The HUD's hit marker listens.
  std::function<void(const pkg::DamageInfo&, bool killed)> onHit;
  /// Once for each grenade that went out.
  std::function<void()> onGrenadeThrown;

  /// Reads the stored choice and takes that gun in hand (clamped to the gun slots; an empty or unusable slot
  /// gives the first owned gun). Runs at Start and again on a revive.
  engine::Routine StartUp();
  /// Takes an owned gun in hand, or the grenade when it is owned and one is left (then Fire throws it, and the
  /// start-up gun comes back after the last one); false (with an error line) for an empty or unowned slot.
  bool SelectWeapon(int slot);
  Weapon* CurrentWeapon() const;
  /// The weapon in a slot, or null.
  Weapon* WeaponAt(int slot) const;
  /// Fires the gun in hand from the aim source along its forward (throws the grenade in hand); true when a shot
  /// went out.
  bool Fire();
  /// Starts a reload of the gun in hand.
  void Reload();
  /// Throws a grenade when the grenade weapon is owned and has one left; true (after onGrenadeThrown) on a throw.
  bool ThrowGrenade();
  /// The player got into a car: a reload in progress on the gun in hand is dropped.
  void Driving();
  /// Sets the reserve of the start-up gun to `ammo` (a set, not an addition).
  void Refill(int ammo);
  /// Switches the flashlight of the gun in hand, when it has one.
  void ToggleFlashlight();

  engine::GameObject* ShooterObject() const;
  engine::GameObject* AimObject() const;

  void Awake() override;
  void Start() override;

 private:
  // The operation table takes members that return nothing.
  void FireOp() { Fire(); }
  void ThrowGrenadeOp() { ThrowGrenade(); }
  void SelectWeaponOp(int slot) { SelectWeapon(slot); }
  void AdoptWeapons();
  bool IsGunSlot(int slot) const;
  bool IsGrenadeSlot(int slot) const;
  void Show(int slot);
};

}  // namespace fps
