/*
 * Turns a trigger pull into ray hits or a thrown grenade and keeps the ammunition behind it. Fire
 * normalises the direction and branches: a grenade spends the reserve in Throw, a gun spends its
 * clip in Shoot, and an empty clip starts a reload instead. Both paths share nextShotTime_, which
 * paces them on game time. A reload is a coroutine that waits and then moves rounds, and a
 * generation counter lets a cancel void it while it waits.
 */
#include "packages/fps/Weapon.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Light.h"
#include "engine/scene/Engine.h"
#include "packages/common/Damage.h"
#include "packages/fps/FPSPlayer.h"
#include "packages/fps/Grenade.h"
#include "packages/fps/GunRecoil.h"
#include "packages/fps/MuzzleFlash.h"
#include "packages/fps/WeaponSet.h"

namespace fps {

using engine::Vec3;

const engine::OpTable& Weapon::StaticOperations() {
  static const engine::OpTable table = engine::MakeOps<Weapon>({
      {"Reload", &Weapon::Reload},
      {"CancelReload", &Weapon::CancelReload},
  });
  return table;
}

const engine::FieldTable& Weapon::StaticFields() {
  static const engine::FieldTable table = engine::MakeFields<Weapon>({
      {"clip", &Weapon::clip},
      {"ammo", &Weapon::ammo},
      {"magazineSize", &Weapon::magazineSize},
      {"owned", &Weapon::owned},
      {"reloading", &Weapon::reloading},
      {"lightOn", &Weapon::lightOn},
      {"isGrenade", &Weapon::isGrenade},
      {"damage", &Weapon::damage},
      {"fireRate", &Weapon::fireRate},
  });
  return table;
}

// Climbs the parent chain from the object itself. A null root contains nothing, so a filter built
// on it would skip no collider.
bool IsWithin(const engine::GameObject& object, const engine::GameObject* root) {
  if (!root) return false;
  for (const engine::GameObject* o = &object; o; o = o->parent())
    if (o == root) return true;
  return false;
}

engine::GameObject* Weapon::Shooter() const {
  if (engine::GameObject* own = shooter.Get()) return own;
  if (WeaponSet* owner = set.Get())
    if (engine::GameObject* setShooter = owner->ShooterObject()) return setShooter;
  // This last fallback keeps the result from being null.
  return &gameObject();
}

bool Weapon::ShooterIsPlayer() const {
  engine::GameObject* who = Shooter();
  return who && (who->GetComponentInParent<FPSPlayer>() || who->GetComponentInChildren<FPSPlayer>(true));
}

void Weapon::ReportShot(Vec3 where) const {
  if (WeaponSet* owner = set.Get())
    if (owner->onShot) owner->onShot(where);
}

bool Weapon::ReadyToFire() {
  // Stops zero, negative, infinite and NaN rates before Shoot or Throw divides by fireRate.
  if (fireRate <= 0 || !std::isfinite(fireRate)) {
    engine().log().Error("Weapon '" + gameObject().name() + "' has no usable fire rate; it can't fire");
    return false;
  }
  // The tiny allowance keeps rounding from costing a frame: at 2 shots per second a shot at 10.0
  // frees the next at 10.5, even if the clock reads a hair less.
  return engine().time().time + 1e-9 >= nextShotTime_;
}

bool Weapon::Fire(Vec3 origin, Vec3 direction) {
  direction = engine::Normalize(direction);
  if (engine::Length(direction) == 0) {
    engine().log().Error("Weapon '" + gameObject().name() + "' fired along no direction");
    return false;
  }
  // Grenades leave before the reload and clip checks, because they are thrown straight from ammo.
  if (isGrenade) return Throw(origin, direction);
  if (reloading || !ReadyToFire()) return false;
  // An empty clip returns false even when it starts a reload, and leaves nextShotTime_ alone, so a
  // dry pull costs no firing delay.
  if (clip <= 0) {
    if (ammo > 0)
      StartReload();
    else
      PlaySound(emptySound);
    return false;
  }
  return Shoot(origin, direction);
}

bool Weapon::Shoot(Vec3 origin, Vec3 direction) {
  // One round pays for all the pellets of the shot.
  --clip;
  nextShotTime_ = engine().time().time + 1.0 / fireRate;

  engine::GameObject* attacker = Shooter();
  const bool byPlayer = ShooterIsPlayer();
  engine::RaycastFilter filter;
  // Without this filter a ray starting inside the shooter's own colliders could strike the
  // shooter.
  filter.skip = [attacker](const engine::Collider& c) { return IsWithin(c.gameObject(), attacker); };
  engine::PhysicsWorld& physics = engine().physics();
  for (int i = 0; i < std::max(1, pellets); ++i) {
    Vec3 ray = Stray(direction);
    engine::RaycastHit hit;
    if (!physics.Raycast(origin, ray, range, hit, filter) || !hit.collider) continue;
    auto* receiver = hit.collider->gameObject().GetComponentInParent<pkg::Damageable>();
    if (!receiver) continue;  // a wall, a tree: the round stops there
    // Read before the damage so that onHit stays quiet for hits on a corpse. When several pellets
    // strike one target, the killing one reports a death and those after it report nothing.
    const bool wasDead = receiver->IsDead();
    pkg::DamageInfo info;
    info.amount = damage;
    info.point = hit.point;
    info.direction = ray;
    info.attacker = attacker;
    info.fromPlayer = byPlayer;
    info.struck = &hit.collider->gameObject();
    receiver->ApplyDamage(info);
    if (WeaponSet* owner = set.Get(); owner && owner->onHit && !wasDead) owner->onHit(info, receiver->IsDead());
  }
  ShowShot();
  // Once per shot, whatever the pellets did; a miss is reported too, with the place it was fired
  // from.
  ReportShot(origin);
  return true;
}

void Weapon::ShowShot() {
  if (auto* flash = gameObject().GetComponentInChildren<MuzzleFlash>()) flash->Flash();
  if (auto* recoil = gameObject().GetComponentInChildren<GunRecoil>()) recoil->Kick();
  PlaySound(ShotClip());
}

std::string Weapon::ShotClip() const { return shotSound.empty() ? "Shot_" + gameObject().name() : shotSound; }

void Weapon::PlaySound(const std::string& name) {
  if (name.empty() || !gameObject().activeInHierarchy()) return;
  engine::AudioSource* source = nullptr;
  for (engine::AudioSource* s : gameObject().GetComponents<engine::AudioSource>())
    if (s->clip == name) source = s;
  if (!source) {
    source = &gameObject().AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    source->clip = name;
  }
  source->loop = false;
  source->Play();
}

Vec3 Weapon::Stray(Vec3 direction) {
  if (spreadDegrees <= 0) return direction;
  engine::Random& random = engine().random();
  // Uniform over the cone's cap, so the middle is not favoured more than a real spread would.
  float cosMax = std::cos(std::min(spreadDegrees, 89.0f) * engine::kDegToRad);
  // The cosine is drawn rather than the angle: a 60 degree spread gives cosMax 0.5, and a draw of
  // 0.8 then gives a sine of 0.6. The clamp on the next line keeps rounding from putting a
  // negative number under the root.
  float cosAngle = random.Range(cosMax, 1.0f);
  float sinAngle = std::sqrt(std::max(0.0f, 1 - cosAngle * cosAngle));
  float around = random.Range(0.0f, 2 * engine::kPi);
  // The helper must not run nearly parallel to the direction, or the cross product shrinks towards
  // zero and gives no usable side; a shot straight up therefore takes Right.
  Vec3 helper = std::abs(direction.y) < 0.9f ? Vec3::Up() : Vec3::Right();
  Vec3 side = engine::Normalize(engine::Cross(helper, direction));
  Vec3 up = engine::Cross(direction, side);
  return engine::Normalize(direction * cosAngle + (side * std::cos(around) + up * std::sin(around)) * sinAngle);
}

bool Weapon::Throw(Vec3 origin, Vec3 direction) {
  if (ammo <= 0 || !ReadyToFire()) return false;
  --ammo;
  nextShotTime_ = engine().time().time + 1.0 / fireRate;
  Grenade& grenade = Grenade::Spawn(engine(), origin, direction * throwSpeed);
  grenade.fuseSeconds = fuseSeconds;
  grenade.blastRadius = blastRadius;
  grenade.blastDamage = blastDamage;
  grenade.thrower = Shooter();
  grenade.fromPlayer = ShooterIsPlayer();
  grenade.set = set;
  // Comes last, once the fuse time, the blast and the thrower are in place.
  grenade.LightFuse();
  return true;
}

bool Weapon::StartReload() {
  if (isGrenade || reloading || clip >= magazineSize || ammo <= 0) return false;
  if (!gameObject().activeInHierarchy()) {
    engine().log().Error("Weapon '" + gameObject().name() + "' can't reload while its object is hidden");
    return false;
  }
  StartCoroutine(Reload());
  // Answers with the flag that Reload raises, so it is true only when the routine got past its own
  // checks before StartCoroutine returned.
  return reloading;
}

engine::Routine Weapon::Reload() {
  // Repeats StartReload's tests because Reload is also an operation and can be started without
  // going through it.
  if (isGrenade || reloading || clip >= magazineSize || ammo <= 0) co_return;
  reloading = true;
  reloadStartTime_ = engine().time().time;
  // Tells this reload from later ones. Say it takes 5, a cancel makes it 6 and a new reload 7:
  // when the first wakes, reloading is true again, but 5 is not 7, so it leaves without moving
  // rounds.
  const int generation = ++reloadGeneration_;
  PlaySound(reloadSound);
  co_await engine::WaitForSeconds(reloadSeconds);
  if (generation != reloadGeneration_ || !reloading) co_return;  // cancelled meanwhile
  // Worked out after the wait, from the counts of that moment: a magazine of 10 with 3 loaded and
  // 5 in reserve ends with 8 loaded and none in reserve.
  int moved = std::min(magazineSize - clip, ammo);
  clip += moved;
  ammo -= moved;
  reloading = false;
}

float Weapon::ReloadProgress() const {
  if (!reloading) return 0;
  // A reload time of zero or less counts as finished and never reaches the division.
  if (reloadSeconds <= 0) return 1;
  const double done = (engine().time().time - reloadStartTime_) / reloadSeconds;
  return static_cast<float>(std::clamp(done, 0.0, 1.0));
}

void Weapon::CancelReload() {
  // No rounds move until the wait is over, so there is nothing to give back; raising the number is
  // enough to void a waiting routine.
  ++reloadGeneration_;
  reloading = false;
}

void Weapon::SetLight(bool on) {
  if (!usesLight) return;
  lightOn = on;
  std::vector<engine::Light*> lights;
  gameObject().GetComponentsInChildren(lights, true);
  // A light below a MuzzleFlash is left out, since it goes with the shots and not with the
  // flashlight switch.
  for (engine::Light* light : lights)
    if (!light->gameObject().GetComponentInParent<MuzzleFlash>()) light->SetEnabled(on);
}

// A hidden weapon's routines end with it, so a reload cut short that way must not leave the flag set.
void Weapon::OnDisable() { CancelReload(); }

}  // namespace fps
