/*
 * Watches an animal's hit points and, once they run out, swaps the animal for a dead body in the
 * same pose. Update calls Dead with a random variant; Dead stops the animal, creates the body,
 * copies the pose by child name and removes the original. The two hit zone components only enable
 * their own collider at start.
 */
#include "game/core/DamageManager.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Engine.h"
#include "packages/creature/AnimalAI.h"
#include "packages/creature/Animator.h"

namespace game {

using engine::GameObject;

const engine::OpTable& DamageManager::StaticOperations() {
  static const engine::OpTable table = engine::MakeOps<DamageManager>({{"Dead", &DamageManager::Dead}});
  return table;
}

const engine::FieldTable& DamageManager::StaticFields() {
  static const engine::FieldTable table = engine::MakeFields<DamageManager>({
      {"enemyNumber", &DamageManager::enemyNumber},
      {"hp", &DamageManager::hp},
      {"isDead", &DamageManager::isDead},
  });
  return table;
}

void DamageManager::Start() {
  isDead = false;
  player = engine().FindWithTag("Player");
}

void DamageManager::Update() {
  // Repeats while hp stays at 0 or below, until Dead switches the animal off.
  if (hp <= 0) Dead(engine().random().Range(0, static_cast<int>(deadbody.size())));
}

void DamageManager::Dead(int suffix) {
  GameObject& animal = gameObject();
  // Dead can be called many times for one animal, so the animation and the AI stop are guarded to
  // happen once.
  if (!isDead) {
    isDead = true;
    if (auto* animator = animal.GetComponentInChildren<creature::Animator>(true)) animator->Play("Death");
    if (auto* ai = animal.GetComponent<creature::AnimalAI>()) ai->SetEnabled(false);
  }
  // Without a usable variant the animal stays in the scene, marked dead; an empty list ends here
  // for any suffix.
  if (suffix < 0 || suffix >= static_cast<int>(deadbody.size()) || !deadbody[suffix]) return;
  GameObject& body =
      engine().Instantiate(*deadbody[suffix], animal.transform().position(), animal.transform().rotation());
  CopyTransformsRecurse(animal, body);
  engine().Destroy(animal, 1);
  animal.SetActive(false);  // ends the every-frame step at once
}

void DamageManager::CopyTransformsRecurse(GameObject& src, GameObject& dst) {
  // The parent is placed before its children, so moving it cannot shift children already posed. A
  // child with no namesake in src is skipped with everything below it.
  dst.transform().SetPositionAndRotation(src.transform().position(), src.transform().rotation());
  for (const auto& child : dst.children())
    if (GameObject* namesake = src.FindChild(child->name())) CopyTransformsRecurse(*namesake, *child);
}

const engine::OpTable& Hit_Head::StaticOperations() {
  static const engine::OpTable table;
  return table;
}

void Hit_Head::Start() {
  if (auto* collider = GetComponent<engine::Collider>()) collider->SetEnabled(true);
}

const engine::OpTable& Hit_Body::StaticOperations() {
  static const engine::OpTable table;
  return table;
}

void Hit_Body::Start() {
  if (auto* collider = GetComponent<engine::Collider>()) collider->SetEnabled(true);
}

}  // namespace game
