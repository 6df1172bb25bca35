#include "app/headless/HuntBot.h"

#include <limits>

#include "engine/physics/Collider.h"
#include "engine/scene/Engine.h"
#include "packages/creature/Animal.h"
#include "packages/fps/FPSLook.h"
#include "packages/fps/FPSMovement.h"
#include "packages/fps/Npc.h"
#include "packages/fps/Weapon.h"
#include "packages/fps/WeaponSet.h"

namespace headless {

using engine::GameObject;
using engine::Vec3;

const engine::OpTable& HuntBot::StaticOperations() {
  static const engine::OpTable table;
  return table;
}

namespace {

bool IsQuarry(GameObject& object) {
  if (!object.activeInHierarchy() || object.destroying()) return false;
  if (auto* animal = object.GetComponent<creature::Animal>()) return !animal->dead;
  if (auto* npc = object.GetComponent<fps::Npc>()) return !npc->dead && (npc->faction == 2 || npc->faction == 3);
  return false;
}

/// Where to aim: the middle of the body's collider, else a little above the feet.
Vec3 AimPoint(GameObject& target) {
  if (GameObject* body = target.FindChild("Body"))
    if (auto* collider = body->GetComponent<engine::Collider>()) return collider->Bounds().Center();
  return target.transform().position() + Vec3{0, 0.8f, 0};
}

}  // namespace

GameObject* HuntBot::NearestQuarry(engine::Engine& engine, Vec3 from) {
  GameObject* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  for (const auto& root : engine.activeScene().roots()) {
    if (!IsQuarry(*root)) continue;
    float d = engine::Distance(root->transform().position(), from);
    if (d < bestDistance) {
      bestDistance = d;
      best = root.get();
    }
  }
  return best;
}

void HuntBot::Update() {
  auto* look = GetComponent<fps::FPSLook>();
  auto* movement = GetComponent<fps::FPSMovement>();
  auto* weapons = GetComponent<fps::WeaponSet>();
  if (!look || !movement || !weapons) return;

  if (!target_ || !IsQuarry(*target_)) {
    target_ = NearestQuarry(engine(), transform().position());
    if (target_) ++targetsPicked;
  }
  if (!target_) {
    movement->SetMoveInput({0, 0}, false);
    return;
  }
  Vec3 aim = AimPoint(*target_);
  look->LookAt(aim);
  float distance = engine::Distance(aim, transform().position());
  if (distance > fireRange) {
    movement->SetMoveInput({0, 1}, true);
    return;
  }
  movement->SetMoveInput({0, 0}, false);
  if (auto* gun = weapons->CurrentWeapon(); gun && gun->clip == 0 && gun->ammo == 0) weapons->Refill(120);
  if (weapons->Fire()) ++shotsFired;

  if (grenadeInterval > 0) {
    grenadeTimer_ += static_cast<float>(engine().time().deltaTime);
    if (grenadeTimer_ >= grenadeInterval) {
      grenadeTimer_ = 0;
      weapons->ThrowGrenade();
    }
  }
}

void HuntBot::OnDisable() {
  if (auto* movement = GetComponent<fps::FPSMovement>()) movement->SetMoveInput({0, 0}, false);
}

}  // namespace headless
