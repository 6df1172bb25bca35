#pragma once
// A non-player character of the first-person package: the player's friends (faction 1) and the hostile animals
// (factions 2 and 3) of a team match, with a simple chase-and-attack brain.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "packages/common/Damage.h"

namespace pkg {
class Crowd;
}

namespace fps {

class NpcRegistry;

/// Each frame (game time): picks the nearest live hostile (or the player, for animals that follow the player),
/// walks to it over the terrain, faces it and attacks within range at its interval. Dies once at 0 hit points:
/// leaves the registry, reports through its onNpcDied hook and is destroyed corpseSeconds later.
class Npc : public engine::Component, public pkg::Damageable {
  HG_COMPONENT(Npc)
  HG_FIELDS

  /// 1: the player's friends; 2 and 3: animals (allies of each other).
  int faction = 2;
  float hitPoints = 100;
  float maxHitPoints = 100;
  /// Animals chase the player while set.
  bool followPlayer = false;
  /// The kind of enemy, a number the scene gives it; the game reads it on death.
  int enemyIndex = 0;
  /// Damage of one shot (friends) or one bite (animals).
  float attackDamage = 10.0f;
  /// How near a target must be to be attacked, world units along the ground.
  float attackRange = 2.0f;
  /// Game seconds between attacks.
  float attackInterval = 1.0f;
  /// Units per second.
  float moveSpeed = 3.0f;
  /// Other NPCs farther than this go unnoticed (the followed player does not).
  float senseRange = 80.0f;
  bool dead = false;
  /// Game seconds the body stays after death.
  float corpseSeconds = 5.0f;
  /// How far its muzzle reaches ahead of its root, and the circle it fills on the ground (0: none, it keeps no
  /// room); a chaser stops with its muzzle short of its target, and walkers of the scene's crowd keep apart.
  float frontReach = 0;
  float crowdRadius = 0;
  /// The scene's registry; found at Start when not set.
  engine::Ref<NpcRegistry> registry;

  /// What it is after now (an NPC's or the player's object); empty when idle.
  engine::GameObject* target() const { return target_.Get(); }

  void ApplyDamage(const pkg::DamageInfo& hit) override;
  bool IsDead() const override { return dead; }

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  /// The registry, looked for once when the scene did not set one.
  NpcRegistry* Registry();
  /// Chooses the target and its damage receiver; false when there is none.
  bool PickTarget(engine::GameObject*& object, pkg::Damageable*& receiver);
  float GroundHeight(engine::Vec3 at);
  void Die();

  engine::Ref<engine::GameObject> target_;
  engine::Ref<pkg::Crowd> crowd_;
  double nextAttackTime_ = 0;
  bool lookedForRegistry_ = false;
};

}  // namespace fps
