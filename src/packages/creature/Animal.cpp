/*
 * Keeps an animal's health and death, and its registration with the scene's creature world. A hit
 * goes into ApplyDamage, which lowers health, tells the AI, and at zero health enters the dead
 * state before calling the world's death hook. Kill takes the same path with a hit the size of the
 * remaining health. Registration is tried on enable and again at Start, and undone on disable and
 * on destroy.
 */
#include "packages/creature/Animal.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "packages/creature/AnimalAI.h"
#include "packages/creature/Animator.h"
#include "packages/creature/CreatureWorld.h"

namespace creature {

const engine::OpTable& Animal::StaticOperations() {
  static const engine::OpTable table = engine::MakeOps<Animal>({{"Kill", &Animal::Kill}});
  return table;
}

const engine::FieldTable& Animal::StaticFields() {
  static const engine::FieldTable table = engine::MakeFields<Animal>({
      {"species", &Animal::species},
      {"health", &Animal::health},
      {"maxHealth", &Animal::maxHealth},
      {"dead", &Animal::dead},
      {"hostile", &Animal::hostile},
  });
  return table;
}

AnimalAI* Animal::ai() const { return GetComponent<AnimalAI>(); }

Animator* Animal::animator() const { return gameObject().GetComponentInChildren<Animator>(true); }

void Animal::ApplyDamage(const pkg::DamageInfo& hit) {
  if (dead) return;
  // A NaN must not get through: every comparison with it is false, so health would never count as
  // zero and the animal could not die.
  if (!std::isfinite(hit.amount) || hit.amount < 0) {
    engine().log().Error("Animal '" + gameObject().Path() + "': a hit of " + std::to_string(hit.amount) +
                         " was ignored (damage must be a number of zero or more)");
    return;
  }
  lastHit = hit;
  lastAttacker_.Reset(hit.attacker);
  health -= hit.amount;
  if (health < 0) health = 0;
  if (AnimalAI* brain = ai(); brain && brain->IsActiveAndEnabled()) brain->OnHit(hit);
  if (health <= 0 && !dead) {
    EnterDeadState();
    // Last, and only once: the hook may destroy the animal or swap in its dead body.
    if (CreatureWorld* w = world(); w && w->onAnimalDied) w->onAnimalDied(*this);
  }
}

void Animal::Kill() {
  pkg::DamageInfo hit;
  // With health 30 the hit is 30 and leaves 0. With health already at 0 but not dead, a hit of 0
  // still passes the checks and kills.
  hit.amount = std::max(health, 0.0f);
  hit.point = transform().position();
  ApplyDamage(hit);
}

void Animal::EnterDeadState() {
  // Set before the AI is switched off: its OnDisable reads this flag and would otherwise play Idle
  // over Death.
  dead = true;
  if (Animator* anim = animator()) anim->Play("Death");
  // The AI owns all movement; switching it off leaves the body where it fell.
  if (AnimalAI* brain = ai()) brain->SetEnabled(false);
}

void Animal::JoinWorld() {
  if (world()) return;
  if (CreatureWorld* w = CreatureWorld::Find(gameObject().scene())) w->Register(*this);
}

void Animal::OnEnable() { JoinWorld(); }

void Animal::Start() {
  // Checked here rather than on enable: the world may be built after the animals in the same scene.
  JoinWorld();
  if (!world() && !reportedNoWorld_) {
    reportedNoWorld_ = true;
    engine().log().Error("Animal '" + gameObject().Path() +
                         "': no CreatureWorld in its scene; it has no player to react to and no death hook");
  }
}

void Animal::OnDisable() {
  if (CreatureWorld* w = world()) w->Unregister(*this);
}

void Animal::OnDestroy() {
  if (CreatureWorld* w = world()) w->Unregister(*this);
}

}  // namespace creature
