/*
 * Reacts to colliders entering two kinds of trigger: one reports a level failure to the game
 * manager and then disables its own box, the other enables a box elsewhere.
 */
#include "game/core/TriggerVolumes.h"

#include "engine/physics/BoxCollider.h"
#include "engine/scene/Engine.h"
#include "game/core/GameManager.h"

namespace game {

const engine::OpTable& LevelFailed::StaticOperations() {
  static const engine::OpTable table;
  return table;
}

void LevelFailed::OnTriggerEnter(engine::Collider& other) {
  const std::string& tag = other.gameObject().tag();
  engine().log().Info(tag);
  // Other tags leave before the box is disabled, so an animal wandering in does not use up the
  // trigger.
  if (tag != "Car" && tag != "Player") return;
  if (auto* gm = GameManager::instance.Get()) gm->LevelFailChechFunc();
  if (auto* box = GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
}

const engine::OpTable& EdgeClimbTriggerActivate::StaticOperations() {
  static const engine::OpTable table;
  return table;
}

void EdgeClimbTriggerActivate::OnTriggerEnter(engine::Collider&) {
  if (auto* box = triggerToActivate.Get()) box->SetEnabled(true);
}

}  // namespace game
