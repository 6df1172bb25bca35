#include "app/headless/HuntBot.h"

#include <algorithm>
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

/// What a shot from `eye` to `aim` would reach first: the target (or nothing, in the open), else the quarry
/// standing in the way, else null when a tree, a rock or a hill is between.
GameObject* FirstInLine(engine::Engine& engine, Vec3 eye, Vec3 aim, GameObject& target) {
  engine::RaycastHit hit;
  Vec3 to = aim - eye;
  float distance = engine::Length(to);
  if (!engine.physics().Raycast(eye, to, distance + 1, hit)) return &target;
  if (hit.hitTerrain || !hit.collider) return nullptr;
  for (GameObject* o = &hit.collider->gameObject(); o; o = o->parent())
    if (o == &target || (!o->parent() && IsQuarry(*o))) return o;
  return nullptr;
}

}  // namespace

bool HuntBot::SetProfile(std::string_view name) {
  HuntBot defaults;
  if (name == "skilled") {
    fireRange = defaults.fireRange;
    turnRate = defaults.turnRate;
    reactionDelay = defaults.reactionDelay;
    aimErrorDegrees = defaults.aimErrorDegrees;
    fireCone = defaults.fireCone;
    triggerInterval = defaults.triggerInterval;
    idle = false;
    return true;
  }
  if (name == "newcomer") {
    // Figures of a first evening with mouse and keyboard: a quarter turn takes about a second, shots
    // land within a few degrees, a new target takes most of a second to notice, no trigger hammering.
    fireRange = 30;
    turnRate = 90;
    reactionDelay = 0.8f;
    aimErrorDegrees = 2.5f;
    fireCone = 4;
    triggerInterval = 0.45f;
    idle = false;
    return true;
  }
  if (name == "idle") {
    idle = true;
    return true;
  }
  return false;
}

float HuntBot::TurnTowards(Vec3 aim) {
  auto* look = GetComponent<fps::FPSLook>();
  const float yaw = look->yaw();
  const float pitch = look->pitch();
  look->LookAt(aim);
  if (turnRate <= 0) return 0;
  // The shortest way round, then no more than this frame's share of the turn rate.
  float dyaw = std::remainder(look->yaw() - yaw, 360.0f);
  float dpitch = look->pitch() - pitch;
  const float left = std::sqrt(dyaw * dyaw + dpitch * dpitch);
  const float step = turnRate * static_cast<float>(engine().time().deltaTime);
  if (left <= step) return 0;
  const float share = step / left;
  look->Turn(dyaw * share - (look->yaw() - yaw), dpitch * share - dpitch);
  return left - step;
}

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
  if (idle) {
    movement->SetMoveInput({0, 0}, false);
    return;
  }
  const float dt = static_cast<float>(engine().time().deltaTime);
  sinceTargetPicked_ += dt;
  sinceTrigger_ += dt;

  // The nearest quarry, looked for again twice a second: a charging bear beats a fleeing deer.
  retargetTimer_ -= static_cast<float>(engine().time().deltaTime);
  if (!target_ || !IsQuarry(*target_) || retargetTimer_ <= 0) {
    retargetTimer_ = 0.5f;
    GameObject* nearest = NearestQuarry(engine(), transform().position());
    if (nearest != target_.Get() && nearest) {
      ++targetsPicked;
      sinceTargetPicked_ = 0;
    }
    target_ = nearest;
  }
  if (!target_) {
    movement->SetMoveInput({0, 0}, false);
    return;
  }
  Vec3 aim = AimPoint(*target_);
  float distance = engine::Distance(aim, transform().position());
  const float leftToTurn = TurnTowards(aim + aimOffset_ * distance);
  Vec3 eye = weapons->AimObject()->transform().position();
  // At arm's length the ray may start inside the animal's own body and miss it: it is in line anyway.
  GameObject* inLine = distance > fireRange ? nullptr
                       : distance < 2.5f    ? target_.Get()
                                            : FirstInLine(engine(), eye, aim, *target_);
  // Another animal between the bot and its target is the one to shoot: a hunter does not wait for the way
  // to clear while a boar bites.
  if (inLine && inLine != target_.Get()) {
    target_ = inLine;
    ++targetsPicked;
    sinceTargetPicked_ = 0;
    return;
  }
  if (!inLine) {
    // Closer, stepping sideways now and then to get round what is in the way.
    float side = std::fmod(static_cast<float>(engine().time().time), 6.0f) < 3 ? 0.4f : -0.4f;
    movement->SetMoveInput({distance > fireRange ? 0 : side, 1}, true);
    return;
  }
  movement->SetMoveInput({0, 0}, false);
  if (auto* gun = weapons->CurrentWeapon(); gun && gun->clip == 0 && gun->ammo == 0) weapons->Refill(120);
  if (sinceTargetPicked_ < reactionDelay || leftToTurn > fireCone || sinceTrigger_ < triggerInterval) return;
  if (weapons->Fire()) {
    ++shotsFired;
    sinceTrigger_ = 0;
    // The next shot strays somewhere else, as a hand does.
    if (aimErrorDegrees > 0) {
      const float spread = std::tan(aimErrorDegrees * engine::kDegToRad);
      aimOffset_ = {aimRandom_.Range(-spread, spread), aimRandom_.Range(-spread, spread),
                    aimRandom_.Range(-spread, spread)};
    }
  }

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
