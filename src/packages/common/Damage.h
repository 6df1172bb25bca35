#pragma once
// What the packages share about hurting things: a hit, and the interface of whatever can take one.
// Weapons find the receiver by walking up from the collider they hit (GetComponentInParent<Damageable>).
#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace pkg {

/// One hit: how much, where, from whom, and how it was dealt.
struct DamageInfo {
  float amount = 0;
  engine::Vec3 point{};
  engine::Vec3 direction{0, 0, 1};
  /// The attacker's object (the player's, an NPC's, an animal's); may be null.
  engine::GameObject* attacker = nullptr;
  /// Dealt by the player (a gun or a grenade), not by an NPC or an animal.
  bool fromPlayer = false;
  /// A grenade's blast; never a head shot.
  bool explosion = false;
  /// What a gun's round struck (the collider's object), for the weapons' hit hooks; null otherwise.
  engine::GameObject* struck = nullptr;
};

/// Implemented by components that take damage (the player, NPCs and their body parts, animals).
class Damageable {
 public:
  virtual ~Damageable() = default;
  virtual void ApplyDamage(const DamageInfo& hit) = 0;
  /// True once the receiver is dead; hits on the dead are ignored.
  virtual bool IsDead() const = 0;
};

}  // namespace pkg
