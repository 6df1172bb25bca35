#pragma once
// A hit zone of an animal's body (its head): a shot there does more, and a killing one by the player is a
// head shot the game hears of, as an NPC's head part is.
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "packages/common/Damage.h"

namespace creature {

class Animal;

/// On a collider object below an Animal. A gun's ray finds this before the animal above it; a blast looks for
/// the outermost receiver and so passes it by. A killing, direct, close hit by the player on a head zone is a
/// head shot: the animal's world hears onHeadShot, once per zone.
class AnimalHitZone : public engine::Component, public pkg::Damageable {
  HG_COMPONENT(AnimalHitZone)
  HG_FIELDS

  /// Damage passed on = damage taken x this.
  float damageMultiplier = 1.0f;
  /// A head: its killing shots are head shots.
  bool head = false;
  /// The attacker must stand nearer than this to the zone for a head shot (as for an NPC's head).
  float headShotMaxRange = 15.0f;
  /// Set by the zone's first head shot; it never scores again.
  bool scoredHeadShot = false;

  void ApplyDamage(const pkg::DamageInfo& hit) override;
  bool IsDead() const override;

  /// The animal above this zone, or null.
  Animal* Owner() const;

 private:
  mutable engine::Ref<Animal> owner_;
};

}  // namespace creature
