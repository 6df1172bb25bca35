#include "game/modes/Aggression.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/scene/Engine.h"
#include "game/core/GameManager.h"
#include "packages/creature/Animal.h"
#include "packages/creature/AnimalAI.h"
#include "packages/creature/Animator.h"
#include "packages/fps/FPSPlayer.h"
#include "packages/fps/Npc.h"

namespace game {

using engine::GameObject;
using engine::Vec3;

const engine::OpTable& Aggression::StaticOperations() {
  static const engine::OpTable table;
  return table;
}

const engine::FieldTable& Aggression::StaticFields() {
  static const engine::FieldTable table = engine::MakeFields<Aggression>({
      {"stage", [](const Aggression& a) -> engine::FieldValue { return std::string(ToString(a.stage())); }},
      {"noticeDistance", [](const Aggression& a) -> engine::FieldValue { return a.temper.noticeDistance; }},
      {"warningSeconds", [](const Aggression& a) -> engine::FieldValue { return a.temper.warningSeconds; }},
  });
  return table;
}

std::string_view Aggression::ToString(Stage stage) {
  switch (stage) {
    case Stage::Calm: return "calm";
    case Stage::Warning: return "warning";
    case Stage::Charging: return "charging";
  }
  return "calm";
}

void Aggression::Start() {
  npc_ = GetComponent<fps::Npc>();
  ai_ = GetComponent<creature::AnimalAI>();
  if (auto* npc = npc_.Get()) {
    npc->followPlayer = false;
    npc->attackDamage *= temper.damageScale;
  }
  if (auto* ai = ai_.Get()) {
    // The AI notices the player only through this component; a shot or a hit still provokes it directly.
    ai->senseRadius = 0;
    ai->attackDamage *= temper.damageScale;
  }
}

GameObject* Aggression::Player() const {
  auto* gm = GameManager::instance.Get();
  GameObject* player = gm ? gm->playerInner.Get() : nullptr;
  if (!player || !player->activeInHierarchy()) return nullptr;
  auto* life = player->GetComponent<fps::FPSPlayer>();
  return life && !life->dead ? player : nullptr;
}

bool Aggression::Hurt() const {
  if (auto* npc = npc_.Get()) return npc->hitPoints < npc->maxHitPoints;
  if (auto* animal = GetComponent<creature::Animal>()) return animal->health < animal->maxHealth;
  return false;
}

int Aggression::Attackers() const {
  int count = 0;
  for (const Aggression* other : engine().FindObjectsOfType<Aggression>())
    if (other != this && other->stage_ != Stage::Calm) ++count;
  return count;
}

void Aggression::Warn(float distance) {
  stage_ = Stage::Warning;
  noticedAt_ = distance;
  warning_ = temper.warningSeconds;
  // It stops where it is for the warning; the AI's own wandering or charge would carry it off.
  if (auto* ai = ai_.Get()) {
    ai->Calm();
    ai->SetEnabled(false);
  }
  // The warning a hunter can see and hear: head down and crouched, and a low growl from the animal.
  if (auto* animator = gameObject().GetComponentInChildren<creature::Animator>(true)) animator->Play(kWarnPose);
  Growl(distance);
  engine().log().Info(gameObject().name() + " growls");
}

void Aggression::Growl(float distance) {
  if (growlClip.empty() || !gameObject().activeInHierarchy()) return;
  if (!growl_) {
    auto& source = gameObject().AddComponent<engine::AudioSource>();
    source.playOnAwake = false;
    growl_ = source;
  }
  engine::AudioSource* source = growl_.Get();
  source->clip = growlClip;
  // Nearer is louder; the sources do not fade with distance themselves.
  source->volume = std::clamp(1.0f - distance / 60.0f, 0.35f, 0.9f);
  source->loop = false;
  source->Play();
}

void Aggression::EndWarnPose() {
  if (auto* animator = gameObject().GetComponentInChildren<creature::Animator>(true);
      animator && animator->IsPlaying(kWarnPose))
    animator->Play("Idle");
}

void Aggression::ChargeAt(GameObject& player) {
  stage_ = Stage::Charging;
  EndWarnPose();  // the AI, switched back on, plays its own run
  if (auto* npc = npc_.Get()) npc->followPlayer = true;
  if (auto* ai = ai_.Get()) {
    ai->SetEnabled(true);
    ai->Charge(player);
  }
}

void Aggression::CalmDown() {
  stage_ = Stage::Calm;
  EndWarnPose();
  if (auto* npc = npc_.Get()) npc->followPlayer = false;
  if (auto* ai = ai_.Get()) ai->SetEnabled(true);
}

void Aggression::Update() {
  auto* gm = GameManager::instance.Get();
  GameObject* player = Player();
  if (!player || (gm && gm->ResultDecided())) {
    if (stage_ != Stage::Calm) CalmDown();
    return;
  }
  if (npc_ && npc_->dead) return;
  const float dt = static_cast<float>(engine().time().deltaTime);
  Vec3 toPlayer = player->transform().position() - transform().position();
  toPlayer.y = 0;
  const float distance = engine::Length(toPlayer);

  switch (stage_) {
    case Stage::Calm: {
      auto* ai = ai_.Get();
      const bool provoked =
          ai && (ai->state() == creature::AnimalState::Chase || ai->state() == creature::AnimalState::Attack);
      // A wound is answered at once; a shot heard or the player close by gets the warning first.
      if (Hurt())
        ChargeAt(*player);
      else if ((provoked || distance <= temper.noticeDistance) && Attackers() < temper.maxAttackers)
        temper.warningSeconds > 0 ? Warn(distance) : ChargeAt(*player);
      else if (provoked)
        ai->Calm();  // enough of them are after the player already
      break;
    }
    case Stage::Warning:
      if (distance > 1e-3f) transform().SetRotation(engine::Quat::LookRotation(toPlayer / distance));
      warning_ -= dt;
      if (Hurt() || warning_ <= 0)
        ChargeAt(*player);
      else if (distance > std::max(temper.noticeDistance * 1.5f, noticedAt_ + 5))
        CalmDown();  // the player backed off
      break;
    case Stage::Charging:
      // A boar gives up once its provocation runs out; the NPC animals keep after the player.
      if (auto* ai = ai_.Get();
          ai && ai->state() != creature::AnimalState::Chase && ai->state() != creature::AnimalState::Attack)
        CalmDown();
      break;
  }
}

}  // namespace game
