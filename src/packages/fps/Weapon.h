#pragma once
// One gun (or the grenade) the player can carry: ammunition, fire rate, reloading and the shot itself.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace fps {

class WeaponSet;

/// A weapon on its own object; the object's name is the weapon's identity ("Hunting Rifle", "Frag Grenade").
/// Guns ray-cast their shots through the engine's physics; the grenade weapon throws a Grenade instead.
/// A shot also lights the MuzzleFlash and kicks the GunRecoil found below the weapon's object, when there are any,
/// and each shot, reload and dry trigger pull plays its clip from an AudioSource on the weapon's object.
class Weapon : public engine::Component {
  HG_COMPONENT(Weapon)
  HG_FIELDS

  /// The grenade weapon's object name.
  static constexpr const char* kGrenadeName = "Frag Grenade";

  float damage = 25.0f;
  /// How far a shot reaches, world units.
  float range = 300.0f;
  /// Shots per second.
  float fireRate = 2.0f;
  int magazineSize = 10;
  /// Loaded rounds.
  int clip = 10;
  /// Rounds in reserve (grenades: how many are left).
  int ammo = 30;
  /// Game seconds a reload takes.
  float reloadSeconds = 1.5f;
  /// Half-angle of the cone a shot (or each pellet) may stray into, degrees.
  float spreadDegrees = 0.0f;
  /// Rays per shot (a shotgun fires several).
  int pellets = 1;
  /// Carries a flashlight; lightOn switches it (and any Light below the weapon's object).
  bool usesLight = false;
  bool lightOn = false;
  bool owned = false;
  bool reloading = false;
  /// The magnifications aiming steps through, smallest first; a gun that magnifies kScopeZoom times or more is
  /// aimed through a scope.
  std::vector<float> zoomSteps{1.3f};
  static constexpr float kScopeZoom = 3.0f;

  bool isGrenade = false;
  /// Game seconds from the throw to the blast.
  float fuseSeconds = 3.0f;
  float blastRadius = 8.0f;
  /// Damage at the centre of the blast, falling to nothing at its edge.
  float blastDamage = 150.0f;
  /// Speed of the throw, units per second.
  float throwSpeed = 15.0f;

  /// The clip of a shot; empty: "Shot_" and the weapon's name.
  std::string shotSound;
  std::string reloadSound = "Reload";
  /// A trigger pull with nothing loaded and nothing in reserve.
  std::string emptySound = "Empty";

  /// The object whose colliders the shot skips and that counts as attacker; empty: the weapon set's shooter,
  /// else the weapon's own object.
  engine::Ref<engine::GameObject> shooter;
  /// The set that reports the shots (WeaponSet::onShot); set by the set.
  engine::Ref<WeaponSet> set;

  /// Fires from origin along direction (or throws the grenade). Obeys the fire rate and the clip; an empty clip
  /// with rounds in reserve starts a reload. True when a shot (or a throw) went out.
  bool Fire(engine::Vec3 origin, engine::Vec3 direction);
  /// Fills the clip from the reserve over reloadSeconds of game time. Does nothing when full, empty of reserve,
  /// already reloading, or a grenade.
  engine::Routine Reload();
  /// Starts Reload on this weapon when that makes sense; true when a reload began.
  bool StartReload();
  /// How far the reload in progress has come, 0 to 1; 0 when there is none.
  float ReloadProgress() const;
  /// Stops a reload in progress; the clip stays as it was.
  void CancelReload();
  /// Switches the flashlight, when the weapon has one: every Light below the weapon's object except the
  /// muzzle flash's.
  void SetLight(bool on);
  /// The clip a shot plays.
  std::string ShotClip() const;
  /// Plays `clip` from this weapon's source for it (one source per clip, so a reload does not cut a shot off);
  /// nothing when the clip is empty or the weapon's object is hidden.
  void PlaySound(const std::string& clip);

  /// The object that counts as the attacker of this weapon's shots.
  engine::GameObject* Shooter() const;
  /// True when the shooter is the player (a FPSPlayer on it or around it).
  bool ShooterIsPlayer() const;
  /// Calls the set's onShot hook, when there is one.
  void ReportShot(engine::Vec3 where) const;

  void OnDisable() override;

 private:
  bool Shoot(engine::Vec3 origin, engine::Vec3 direction);
  bool Throw(engine::Vec3 origin, engine::Vec3 direction);
  engine::Vec3 Stray(engine::Vec3 direction);
  bool ReadyToFire();
  /// The flash, the kick and the bang of a shot that went out.
  void ShowShot();

  double nextShotTime_ = 0;
  double reloadStartTime_ = 0;
  int reloadGeneration_ = 0;
};

/// True when `object` is `root` or lies below it.
bool IsWithin(const engine::GameObject& object, const engine::GameObject* root);

}  // namespace fps
