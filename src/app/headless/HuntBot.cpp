#include "app/headless/HuntBot.h"

#include <cmath>
#include <limits>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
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

/// True when a shot from `eye` to `aim` would reach the target first (no tree, rock or hill between).
bool InSight(engine::Engine& engine, Vec3 eye, Vec3 aim, GameObject& target) {
  engine::RaycastHit hit;
  Vec3 to = aim - eye;
  float distance = engine::Length(to);
  if (!engine.physics().Raycast(eye, to, distance + 1, hit)) return true;
  if (hit.hitTerrain || !hit.collider) return false;
  for (GameObject* o = &hit.collider->gameObject(); o; o = o->parent())
    if (o == &target) return true;
  return false;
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

  // The nearest quarry, looked for again twice a second: a charging bear beats a fleeing deer.
  retargetTimer_ -= static_cast<float>(engine().time().deltaTime);
  if (!target_ || !IsQuarry(*target_) || retargetTimer_ <= 0) {
    retargetTimer_ = 0.5f;
    GameObject* nearest = NearestQuarry(engine(), transform().position());
    if (nearest != target_.Get() && nearest) ++targetsPicked;
    target_ = nearest;
  }
  if (!target_) {
    movement->SetMoveInput({0, 0}, false);
    return;
  }
  Vec3 aim = AimPoint(*target_);
  look->LookAt(aim);
  float distance = engine::Distance(aim, transform().position());
  Vec3 eye = weapons->AimObject()->transform().position();
  if (distance > fireRange || !InSight(engine(), eye, aim, *target_)) {
    // Closer, stepping sideways now and then to get round what is in the way.
    float side = std::fmod(static_cast<float>(engine().time().time), 6.0f) < 3 ? 0.4f : -0.4f;
    movement->SetMoveInput({distance > fireRange ? 0 : side, 1}, true);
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
