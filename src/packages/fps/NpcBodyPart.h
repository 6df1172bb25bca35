#pragma once
// A hit zone of an NPC (head, body, legs): scales the damage it passes to its owner and scores head shots.
#include <string>

#include "engine/scene/Component.h"
#include "packages/common/Damage.h"

namespace fps {

class Npc;

/// On a collider object below an Npc. A killing, close, direct hit by the player on a part with a head-shot sound
/// is a head shot: the sound plays at the part, the registry hears onHeadShot, and bullet time may follow.
class NpcBodyPart : public engine::Component, public pkg::Damageable {
  HG_COMPONENT(NpcBodyPart)

  /// The NPC it belongs to; found upward when not set.
  engine::Ref<Npc> owner;
  /// Damage passed on = damage taken x this (2.5 on the head, say).
  float damageMultiplier = 1.0f;
  /// Clip played on a head shot; empty on parts that are not heads.
  std::string headShotSound;
  float headShotVolume = 0.6f;
  /// Off where the game plays the head shot's sound itself, from onHeadShot, behind its own switch.
  bool playHeadShotSound = true;
  /// How far away the head-shot sound is heard, world units (for a back-end that fades with distance).
  float headShotAudibleDistance = 500.0f;
  /// The attacker must stand nearer than this to the part for a head shot.
  float headShotMaxRange = 15.0f;
  /// Chance (0..1) that a head shot starts bullet time.
  float slowMotionChance = 0.0f;
  /// Real seconds of that bullet time.
  float slowMotionSeconds = 2.0f;
  /// Set by the part's first head shot; it never scores again.
  bool scoredHeadShot = false;

  void ApplyDamage(const pkg::DamageInfo& hit) override;
  bool IsDead() const override;

  /// The owner, found upward once when not set; null (with an error line) when there is none.
  Npc* Owner();

 private:
  void PlayHeadShotSound();
  void StartSlowMotion(const pkg::DamageInfo& hit);

  bool reportedNoOwner_ = false;
};

}  // namespace fps
