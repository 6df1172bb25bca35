/*
 * Runs a character that picks the nearest enemy, walks to it over the terrain and strikes at
 * intervals. Start enters it in the registry and the crowd, which Update then relies on for
 * targets and for steering around others. ApplyDamage leads to Die, which withdraws it from both
 * before the object is destroyed after a delay. Without a registry it searches the scene itself,
 * and without a crowd it walks straight.
 */
#include "packages/fps/Npc.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/scene/Engine.h"
#include "engine/world/Terrain.h"
#include "packages/common/Crowd.h"
#include "packages/fps/FPSPlayer.h"
#include "packages/fps/NpcRegistry.h"

namespace fps {

namespace {
/// Room left between a stopped chaser's muzzle and its target.
constexpr float kMuzzleGap = 0.9f;
}  // namespace

using engine::Vec3;

const engine::OpTable& Npc::StaticOperations() {
  static const engine::OpTable table;
  return table;
}

const engine::FieldTable& Npc::StaticFields() {
  static const engine::FieldTable table = engine::MakeFields<Npc>({
      {"faction", &Npc::faction},
      {"hitPoints", &Npc::hitPoints},
      {"maxHitPoints", &Npc::maxHitPoints},
      {"dead", &Npc::dead},
      {"followPlayer", &Npc::followPlayer},
      {"enemyIndex", &Npc::enemyIndex},
      {"chasing", [](const Npc& npc) -> engine::FieldValue { return npc.target() != nullptr; }},
  });
  return table;
}

NpcRegistry* Npc::Registry() {
  if (!registry && !lookedForRegistry_) {
    // Set before the search, so a scene without a registry is searched, and the error logged, only
    // once per NPC.
    lookedForRegistry_ = true;
    registry = engine().FindObjectOfType<NpcRegistry>(true);
    if (!registry)
      engine().log().Error("Npc '" + gameObject().Path() + "': no NpcRegistry in the scene; it fights on its own");
  }
  return registry.Get();
}

void Npc::Start() {
  if (NpcRegistry* roll = Registry()) roll->Join(*this);
  if (crowdRadius > 0)
    if (pkg::Crowd* crowd = pkg::Crowd::Find(*this)) {
      crowd_.Reset(crowd);
      crowd->Join(gameObject(), crowdRadius);
    }
  Vec3 p = transform().position();
  p.y = GroundHeight(p);
  transform().SetPosition(p);
}

void Npc::OnDestroy() {
  // Reads the reference directly, since Registry() could start a scene search during teardown.
  if (NpcRegistry* roll = registry.Get()) roll->Leave(*this);
  if (pkg::Crowd* crowd = crowd_.Get()) crowd->Leave(gameObject());
}

float Npc::GroundHeight(Vec3 at) {
  engine::Terrain* terrain = engine::Terrain::Active(engine());
  return terrain ? terrain->SampleHeight(at) : 0.0f;
}

bool Npc::PickTarget(engine::GameObject*& object, pkg::Damageable*& receiver) {
  const Vec3 from = transform().position();
  NpcRegistry* roll = Registry();

  Npc* foe = nullptr;
  if (roll) {
    foe = roll->NearestHostile(*this);
  } else {
    // No roll to ask: look through the scene (slower, but the NPC still plays).
    float best = std::numeric_limits<float>::infinity();
    for (Npc* other : engine().FindObjectsOfType<Npc>()) {
      if (other == this || other->dead || !NpcRegistry::Hostile(faction, other->faction)) continue;
      float d = engine::Distance(from, other->transform().position());
      if (d < best) best = d, foe = other;
    }
  }
  float foeDistance = foe ? engine::Distance(from, foe->transform().position()) : 0;
  // senseRange limits only this foe; the player below is considered at any distance.
  if (foe && foeDistance > senseRange) foe = nullptr;

  if ((faction == 2 || faction == 3) && followPlayer) {
    engine::GameObject* playerObject = roll ? roll->player.Get() : nullptr;
    FPSPlayer* player = playerObject ? playerObject->GetComponent<FPSPlayer>() : engine().FindObjectOfType<FPSPlayer>();
    if (player && !player->dead && player->gameObject().activeInHierarchy()) {
      float d = engine::Distance(from, player->transform().position());
      // The player must be strictly nearer to be chosen, so a tie goes to the foe. foeDistance
      // counts only while foe is set.
      if (!foe || d < foeDistance) {
        object = &player->gameObject();
        receiver = player;
        return true;
      }
    }
  }
  if (!foe) return false;
  object = &foe->gameObject();
  receiver = foe;
  return true;
}

void Npc::Update() {
  if (dead) return;
  const float dt = static_cast<float>(engine().time().deltaTime);
  // A paused game has no frame time, so nothing moves or attacks.
  if (dt <= 0) return;

  engine::GameObject* object = nullptr;
  pkg::Damageable* receiver = nullptr;
  if (!PickTarget(object, receiver)) {
    target_.Reset();
    return;
  }
  target_.Reset(object);

  Vec3 p = transform().position();
  Vec3 toTarget = object->transform().position() - p;
  // Distances are measured on the flat; height comes from the ground afterwards, so a target
  // uphill is no farther for the attack.
  toTarget.y = 0;
  const float distance = engine::Length(toTarget);
  if (distance > 1e-4f) {
    // The 95% cap keeps the stopping point within attack range. With attackRange 2 and frontReach
    // 0.6, stopAt is max(1.6, 1.5) = 1.6; with frontReach 1.2, the 2.1 is cut to 1.9.
    Vec3 heading = toTarget / distance;
    // Stop a little inside the reach so small moves of the target do not break off the attack, but with the
    // muzzle short of the target, not in the player's face.
    const float stopAt =
        std::min(std::max(attackRange * 0.8f, frontReach + kMuzzleGap), std::max(attackRange * 0.95f, 0.0f));
    Vec3 step = heading;
    pkg::Crowd* crowd = crowd_.Get();
    if (crowd) step = crowd->Avoid(gameObject(), p, heading, crowdRadius, 3.0f, object);
    // Faces where it walks while more than 1 unit short of stopping, then turns to the target even
    // if the crowd steers it aside.
    transform().SetRotation(engine::Quat::LookRotation(distance > stopAt + 1.0f ? step : heading));
    // The cap prevents overshooting: at distance 2 with stopAt 1.6, it moves at most 0.4 however
    // long the frame.
    if (distance > stopAt) p += step * std::min(moveSpeed * dt, distance - stopAt);
    if (crowd) p = crowd->Separate(gameObject(), p, crowdRadius);
  }
  p.y = GroundHeight(p);
  transform().SetPosition(p);

  const double now = engine().time().time;
  // distance dates from before this frame's step, so an NPC that has just walked into range
  // strikes on a later frame. The tiny margin absorbs rounding in the clock.
  if (distance <= attackRange && now + 1e-9 >= nextAttackTime_) {
    nextAttackTime_ = now + attackInterval;
    pkg::DamageInfo bite;
    bite.amount = attackDamage;
    bite.point = object->transform().position();
    // Standing on the target leaves no direction to normalize, so its own facing is used.
    bite.direction = distance > 1e-4f ? toTarget / distance : transform().forward();
    bite.attacker = &gameObject();
    bite.fromPlayer = false;
    receiver->ApplyDamage(bite);
  }
}

void Npc::ApplyDamage(const pkg::DamageInfo& hit) {
  // Hits on a corpse are ignored, which keeps Die from running twice during corpseSeconds.
  if (dead) return;
  hitPoints -= hit.amount;
  if (hitPoints <= 0) Die();
}

void Npc::Die() {
  dead = true;
  target_.Reset();
  if (pkg::Crowd* crowd = crowd_.Get()) crowd->Leave(gameObject());
  NpcRegistry* roll = Registry();
  // Leaves the roll before onNpcDied, so listeners run after the removal, while the object still
  // exists.
  if (roll) roll->Leave(*this);
  if (roll && roll->onNpcDied) roll->onNpcDied(*this);
  engine().Destroy(gameObject(), corpseSeconds);
}

}  // namespace fps
