#pragma once
// An animal's body of facts: species, health, hostility and death.
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "packages/common/Damage.h"

namespace creature {

class AnimalAI;
class Animator;
class CreatureWorld;

/// On an animal's root object. Takes hits, tells its AI, and on the killing hit puts the animal into its dead
/// state (Death playing, AI off, standing still) before the world's onAnimalDied hears of it, once.
class Animal : public engine::Component, public pkg::Damageable {
  HG_COMPONENT(Animal)
  HG_FIELDS

  /// The game's species number (which animal this is for scores and missions).
  int species = 0;
  float health = 100;
  float maxHealth = 100;
  bool dead = false;
  /// Hostile animals hunt the player and turn on attackers; passive ones flee.
  bool hostile = false;
  /// The last hit taken. Its attacker pointer is only as good as the hit was; use lastAttacker() later on.
  pkg::DamageInfo lastHit;

  void ApplyDamage(const pkg::DamageInfo& hit) override;
  bool IsDead() const override { return dead; }
  /// A lethal hit with no attacker (automation and debugging).
  void Kill();

  /// The attacker of the last hit while that object lives, else null.
  engine::GameObject* lastAttacker() const { return lastAttacker_.Get(); }
  /// The world this animal is registered with, or null.
  CreatureWorld* world() const { return world_.Get(); }
  /// The AI on this object, or null.
  AnimalAI* ai() const;
  /// The animator on this object or below it, or null.
  Animator* animator() const;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class CreatureWorld;

  void EnterDeadState();
  /// Joins the scene's world; without one, logs one error once the animal is up and running.
  void JoinWorld();

  engine::Ref<CreatureWorld> world_;
  engine::Ref<engine::GameObject> lastAttacker_;
  bool reportedNoWorld_ = false;
};

}  // namespace creature
