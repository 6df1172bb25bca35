/*
 * Decides which of the listed weapon objects is in hand and passes the trigger, reload and
 * flashlight on to it. Slots index weaponOrder, and currentSlot is -1 for an empty hand; when a
 * method here changes it, Show then brings the objects' active states in line. Awake links the
 * weapons to this set, and the routine begun in Start picks the opening gun from the stored
 * selection. Grenades have one fixed slot and can be thrown with a gun still in hand.
 */
#include "packages/fps/WeaponSet.h"

#include <algorithm>
#include <string>

#include "engine/scene/Engine.h"
#include "packages/fps/Weapon.h"

namespace fps {

const engine::OpTable& WeaponSet::StaticOperations() {
  static const engine::OpTable table = engine::MakeOps<WeaponSet>({
      {"StartUp", &WeaponSet::StartUp},
      {"Fire", &WeaponSet::FireOp},
      {"Reload", &WeaponSet::Reload},
      {"ThrowGrenade", &WeaponSet::ThrowGrenadeOp},
      {"Driving", &WeaponSet::Driving},
      {"Refill", &WeaponSet::Refill},
      {"ToggleFlashlight", &WeaponSet::ToggleFlashlight},
      {"SelectWeapon", &WeaponSet::SelectWeaponOp},
  });
  return table;
}

const engine::FieldTable& WeaponSet::StaticFields() {
  static const engine::FieldTable table = engine::MakeFields<WeaponSet>({
      {"currentSlot", &WeaponSet::currentSlot},
      {"firstWeaponSlot", &WeaponSet::firstWeaponSlot},
  });
  return table;
}

void WeaponSet::Awake() { AdoptWeapons(); }

void WeaponSet::Start() { StartCoroutine(StartUp()); }

engine::GameObject* WeaponSet::ShooterObject() const {
  engine::GameObject* who = shooter.Get();
  return who ? who : &gameObject();
}

engine::GameObject* WeaponSet::AimObject() const {
  engine::GameObject* aim = aimSource.Get();
  return aim ? aim : &gameObject();
}

void WeaponSet::AdoptWeapons() {
  engine::Ref<WeaponSet> self(this);
  for (auto& ref : weaponOrder)
    if (ref)
      if (auto* weapon = ref->GetComponent<Weapon>()) weapon->set = self;
}

// A slot out of range, an empty entry and an object without a Weapon all give null, which makes -1
// usable as a slot for nothing in hand.
Weapon* WeaponSet::WeaponAt(int slot) const {
  if (slot < 0 || slot >= static_cast<int>(weaponOrder.size())) return nullptr;
  engine::GameObject* object = weaponOrder[static_cast<std::size_t>(slot)].Get();
  return object ? object->GetComponent<Weapon>() : nullptr;
}

Weapon* WeaponSet::CurrentWeapon() const { return WeaponAt(currentSlot); }

// Kind and slot must agree: a gun in the grenade slot, or a grenade in another, is neither a gun
// nor a grenade slot, so Show hides it and SelectWeapon refuses it.
bool WeaponSet::IsGunSlot(int slot) const {
  Weapon* weapon = WeaponAt(slot);
  return weapon && !weapon->isGrenade && slot != kGrenadeSlot;
}

engine::Routine WeaponSet::StartUp() {
  // Linking again picks up weapons put into weaponOrder since Awake.
  AdoptWeapons();
  int lowest = -1, highest = -1;
  for (int slot = 0; slot < static_cast<int>(weaponOrder.size()); ++slot)
    if (IsGunSlot(slot)) {
      if (lowest < 0) lowest = slot;
      highest = slot;
    }
  if (lowest < 0) {
    engine().log().Error("WeaponSet on '" + gameObject().Path() + "' has no gun to take in hand");
    currentSlot = firstWeaponSlot = -1;
    Show(-1);
    co_return;
  }
  // With guns in slots 1, 2 and 4, a stored 0 becomes 1 and a stored 9 becomes 4, while a stored 3
  // stays and falls to the search below.
  int slot = std::clamp(static_cast<int>(engine().store().GetInt(kSelectedWeaponKey, 0)), lowest, highest);
  if (!IsGunSlot(slot)) {
    slot = -1;
    for (int s = lowest; s <= highest && slot < 0; ++s)
      if (IsGunSlot(s) && WeaponAt(s)->owned) slot = s;
    // The lowest slot is known to hold a gun, so WeaponAt(slot) can't be null below, even when no
    // gun is owned.
    if (slot < 0) slot = lowest;
  }
  // The gun chosen in the menu is the one the player carries.
  if (Weapon* current = CurrentWeapon()) current->CancelReload();
  // The stored choice may be a gun not owned yet, and Fire refuses a weapon without this flag.
  WeaponAt(slot)->owned = true;
  firstWeaponSlot = slot;
  currentSlot = slot;
  Show(slot);
  co_return;
}

bool WeaponSet::IsGrenadeSlot(int slot) const {
  Weapon* weapon = WeaponAt(slot);
  return weapon && weapon->isGrenade && slot == kGrenadeSlot;
}

bool WeaponSet::SelectWeapon(int slot) {
  // May be null, but both slot tests fail without a weapon, so it is read only after one of them
  // has passed.
  Weapon* weapon = WeaponAt(slot);
  if (IsGrenadeSlot(slot)) {
    if (!weapon->owned || weapon->ammo <= 0) {
      engine().log().Error("WeaponSet: no grenade left to take in hand");
      return false;
    }
  } else if (!IsGunSlot(slot) || !weapon->owned) {
    engine().log().Error("WeaponSet: slot " + std::to_string(slot) + " holds no owned gun to take in hand");
    return false;
  }
  // Choosing the gun already in hand lets its reload run on.
  if (Weapon* current = CurrentWeapon(); current && current != weapon) current->CancelReload();
  currentSlot = slot;
  Show(slot);
  return true;
}

void WeaponSet::Show(int shown) {
  for (int slot = 0; slot < static_cast<int>(weaponOrder.size()); ++slot) {
    engine::GameObject* object = weaponOrder[static_cast<std::size_t>(slot)].Get();
    if (!object) continue;
    // Passing -1 matches no slot and hides them all. Hiding a weapon also cancels its reload
    // through Weapon::OnDisable.
    object->SetActive(slot == shown && (IsGunSlot(slot) || IsGrenadeSlot(slot)));
  }
}

bool WeaponSet::Fire() {
  Weapon* weapon = CurrentWeapon();
  if (!weapon || !weapon->owned) return false;
  if (IsGrenadeSlot(currentSlot)) return ThrowGrenade();  // the grenade in hand: the trigger throws it
  // The shot starts at the aim object and follows its forward direction, not the gun's own.
  const engine::Transform& aim = AimObject()->transform();
  return weapon->Fire(aim.position(), aim.forward());
}

void WeaponSet::Reload() {
  if (Weapon* weapon = CurrentWeapon()) weapon->StartReload();
}

bool WeaponSet::ThrowGrenade() {
  Weapon* grenade = WeaponAt(kGrenadeSlot);
  if (!grenade || !grenade->isGrenade) {
    engine().log().Error("WeaponSet: no grenade weapon in slot " + std::to_string(kGrenadeSlot));
    return false;
  }
  // Having no grenades is ordinary play and fails without an error line, unlike a missing grenade
  // weapon.
  if (!grenade->owned || grenade->ammo <= 0) return false;
  grenade->set = this;
  const engine::Transform& aim = AimObject()->transform();
  // Thrown from a little ahead of the eye so it does not start inside the thrower.
  if (!grenade->Fire(aim.position() + aim.forward() * 0.5f, aim.forward())) return false;
  // Runs only after a throw went out, and before the hand changes, so after the last grenade from
  // the hand the hook still sees the grenade slot as current.
  if (onGrenadeThrown) onGrenadeThrown();
  // The last grenade went from the hand: the start-up gun comes back.
  if (currentSlot == kGrenadeSlot && grenade->ammo <= 0) {
    // firstWeaponSlot is -1 when start-up found no gun; the hand is then left empty.
    if (IsGunSlot(firstWeaponSlot)) {
      currentSlot = firstWeaponSlot;
      Show(currentSlot);
    } else {
      currentSlot = -1;
      Show(-1);
    }
  }
  return true;
}

void WeaponSet::Driving() {
  if (Weapon* weapon = CurrentWeapon()) weapon->CancelReload();
}

void WeaponSet::Refill(int ammo) {
  Weapon* weapon = WeaponAt(firstWeaponSlot);
  if (!weapon) {
    engine().log().Error("WeaponSet: refill with no start-up gun (slot " + std::to_string(firstWeaponSlot) + ")");
    return;
  }
  // Replaces the reserve instead of adding to it, and leaves the loaded rounds alone. It goes to
  // the start-up gun even when another weapon is in hand.
  weapon->ammo = std::max(0, ammo);
}

void WeaponSet::ToggleFlashlight() {
  Weapon* weapon = CurrentWeapon();
  if (!weapon || !weapon->usesLight) return;
  weapon->SetLight(!weapon->lightOn);
}

}  // namespace fps
