/*
 * Passes hits on one part of an animal on to the animal, scaled by damageMultiplier, and reports a
 * killing head shot to the world. The owner is found among the parents and kept. ApplyDamage works
 * out beforehand whether the hit could count, lands it, and looks at the animal again afterwards.
 */
#include "packages/creature/AnimalHitZone.h"

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "packages/creature/Animal.h"
#include "packages/creature/CreatureWorld.h"

namespace creature {

const engine::OpTable& AnimalHitZone::StaticOperations() {
  static const engine::OpTable table;
  return table;
}

const engine::FieldTable& AnimalHitZone::StaticFields() {
  static const engine::FieldTable table = engine::MakeFields<AnimalHitZone>({
      {"damageMultiplier", &AnimalHitZone::damageMultiplier},
      {"head", &AnimalHitZone::head},
      {"scoredHeadShot", &AnimalHitZone::scoredHeadShot},
  });
  return table;
}

Animal* AnimalHitZone::Owner() const {
  if (!owner_)
    if (engine::GameObject* parent = gameObject().parent()) owner_ = parent->GetComponentInParent<Animal>();
  return owner_.Get();
}

bool AnimalHitZone::IsDead() const {
  const Animal* animal = Owner();
  // A zone without an animal above it reads as dead, in line with ApplyDamage ignoring its hits.
  return !animal || animal->dead;
}

void AnimalHitZone::ApplyDamage(const pkg::DamageInfo& hit) {
  Animal* animal = Owner();
  if (!animal || animal->dead) return;
  pkg::DamageInfo passed = hit;
  passed.amount = hit.amount * damageMultiplier;
  // The world's death hook may take the animal away: what the head shot needs is read before the hit lands.
  const bool close = hit.attacker && engine::Distance(hit.attacker->transform().position(),
                                                      transform().position()) < headShotMaxRange;
  const bool counts = head && hit.fromPlayer && !hit.explosion && !scoredHeadShot && close;
  engine::Ref<Animal> animalRef = animal;
  // Taken now because the animal may have left its world by the time the hit returns.
  engine::Ref<CreatureWorld> worldRef = animal->world();
  animal->ApplyDamage(passed);
  Animal* after = animalRef.Get();
  // The animal was alive on entry, so being dead here means it died during this hit.
  if (!counts || !after || !after->dead) return;
  scoredHeadShot = true;
  if (CreatureWorld* w = worldRef.Get(); w && w->onHeadShot) w->onHeadShot(*after, gameObject());
}

}  // namespace creature
