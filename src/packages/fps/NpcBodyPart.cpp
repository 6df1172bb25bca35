/*
 * Scales a hit on one zone, hands it to the owning Npc, and then judges from the Npc's state
 * whether that hit was a scoring head shot. Damage goes first, so the death is settled before the
 * sound, the registry's onHeadShot and the slow motion follow. The owner is looked up on demand
 * and kept in a field that the other methods read without searching.
 */
#include "packages/fps/NpcBodyPart.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "packages/fps/FPSPlayer.h"
#include "packages/fps/Npc.h"
#include "packages/fps/NpcRegistry.h"

namespace fps {

const engine::OpTable& NpcBodyPart::StaticOperations() {
  static const engine::OpTable table;
  return table;
}

Npc* NpcBodyPart::Owner() {
  if (!owner)
    if (engine::GameObject* parent = gameObject().parent()) owner = parent->GetComponentInParent<Npc>();
  if (!owner) {
    // The part may sit on the NPC's own object.
    owner = GetComponent<Npc>();
  }
  // The flag limits the error to one line, while the search itself is repeated on each call until
  // an owner turns up.
  if (!owner && !reportedNoOwner_) {
    reportedNoOwner_ = true;
    engine().log().Error("NpcBodyPart '" + gameObject().Path() + "' has no Npc above it; its hits go nowhere");
  }
  return owner.Get();
}

// Doesn't search, so a part whose owner has not been found yet answers false.
bool NpcBodyPart::IsDead() const {
  const Npc* npc = owner.Get();
  return npc && npc->dead;
}

void NpcBodyPart::ApplyDamage(const pkg::DamageInfo& hit) {
  Npc* npc = Owner();
  // A corpse takes nothing more: when one pellet in the body kills, a later pellet in the head
  // can't turn that death into a head shot.
  if (!npc || npc->dead) return;
  pkg::DamageInfo passed = hit;
  // Scaled on a copy, so the caller's hit keeps its amount; 25 on a 2.5 part passes on 62.5.
  passed.amount = hit.amount * damageMultiplier;
  npc->ApplyDamage(passed);

  // The death (and its onNpcDied) came first; the head shot is reported after it.
  const bool headShot =
      hit.fromPlayer && !hit.explosion && !headShotSound.empty() && npc->hitPoints <= 0 && !scoredHeadShot &&
      hit.attacker && engine::Distance(hit.attacker->transform().position(), transform().position()) < headShotMaxRange;
  if (!headShot) return;
  if (playHeadShotSound) PlayHeadShotSound();
  NpcRegistry* roll = npc->registry.Get();
  if (roll && roll->onHeadShot) roll->onHeadShot(*this);
  StartSlowMotion(hit);
  // Raised last, so the onHeadShot hook still sees it false.
  scoredHeadShot = true;
}

void NpcBodyPart::PlayHeadShotSound() {
  if (!gameObject().activeInHierarchy()) return;
  auto* source = GetComponent<engine::AudioSource>();
  if (!source) {
    source = &gameObject().AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
  }
  source->clip = headShotSound;
  source->volume = headShotVolume;
  source->loop = false;
  source->Play();
}

void NpcBodyPart::StartSlowMotion(const pkg::DamageInfo& hit) {
  if (slowMotionChance <= 0 || !engine().time().slowMotionAllowed) return;
  // A chance of 1 or more skips the roll and can't fail it; 0.25 lets about one head shot in four
  // through.
  if (slowMotionChance < 1 && !(engine().random().Value() < slowMotionChance)) return;
  FPSPlayer* player = nullptr;
  if (Npc* npc = owner.Get())
    if (NpcRegistry* roll = npc->registry.Get(); roll && roll->player) player = roll->player->GetComponent<FPSPlayer>();
  if (!player && hit.attacker) {
    player = hit.attacker->GetComponentInParent<FPSPlayer>();
    if (!player) player = hit.attacker->GetComponentInChildren<FPSPlayer>(true);
  }
  if (!player) {
    engine().log().Error("NpcBodyPart: a head shot's slow motion found no FPSPlayer");
    return;
  }
  player->SlowMotion(slowMotionSeconds);
}

}  // namespace fps
