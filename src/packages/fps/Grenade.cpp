#include "packages/fps/Grenade.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Engine.h"
#include "packages/common/Damage.h"
#include "packages/fps/BlastEffect.h"
#include "packages/fps/Weapon.h"
#include "packages/fps/WeaponSet.h"

namespace fps {

using engine::Vec3;

const engine::OpTable& Grenade::StaticOperations() {
  static const engine::OpTable table = engine::MakeOps<Grenade>({{"Explode", &Grenade::Explode}});
  return table;
}

Grenade& Grenade::Spawn(engine::Engine& engine, Vec3 origin, Vec3 velocity) {
  Grenade* grenade = nullptr;
  engine.Construct([&] {
    engine::GameObject& object = engine.activeScene().CreateObject("Grenade");
    object.transform().SetPosition(origin);
    auto& body = object.AddComponent<engine::PhysicsBody>();
    body.velocity = velocity;
    body.drag = 0.1f;
    auto& mesh = object.AddComponent<engine::MeshRenderer>();
    mesh.mesh = engine::MeshKind::Sphere;
    mesh.size = {0.12f, 0.12f, 0.12f};
    mesh.color = {0.14f, 0.26f, 0.1f, 1};  // dark green, as it looked in the hand
    grenade = &object.AddComponent<Grenade>();
  });
  return *grenade;
}

// Lit by the thrower rather than in Start, so the fuse counts from the throw, not from the next frame.
void Grenade::LightFuse() {
  if (fuseRoutine_) StopCoroutine(fuseRoutine_);
  fuseRoutine_ = StartCoroutine(Fuse());
}

engine::Routine Grenade::Fuse() {
  co_await engine::WaitForSeconds(fuseSeconds);
  Explode();
}

namespace {

/// The receiver a collider belongs to: the outermost Damageable above it, so a hit zone defers to its owner.
pkg::Damageable* ReceiverOf(engine::GameObject& object) {
  pkg::Damageable* receiver = nullptr;
  for (engine::GameObject* o = &object; o; o = o->parent())
    if (auto* d = o->GetComponent<pkg::Damageable>()) receiver = d;
  return receiver;
}

}  // namespace

void Grenade::Explode() {
  if (exploded_) return;
  exploded_ = true;
  const Vec3 center = transform().position();
  engine::GameObject* attacker = thrower.Get();

  engine::RaycastFilter filter;
  filter.skip = [attacker](const engine::Collider& c) { return IsWithin(c.gameObject(), attacker); };
  // Each receiver once, at its nearest collider.
  struct Struck {
    pkg::Damageable* receiver;
    Vec3 point;
    float distance;
  };
  std::vector<Struck> struck;
  for (engine::Collider* collider : engine().physics().OverlapSphere(center, blastRadius, filter)) {
    pkg::Damageable* receiver = ReceiverOf(collider->gameObject());
    if (!receiver) continue;
    Vec3 point = collider->ClosestPoint(center);
    float distance = engine::Distance(point, center);
    auto same = std::find_if(struck.begin(), struck.end(), [&](const Struck& s) { return s.receiver == receiver; });
    if (same == struck.end())
      struck.push_back({receiver, point, distance});
    else if (distance < same->distance)
      *same = {receiver, point, distance};
  }
  for (const Struck& s : struck) {
    pkg::DamageInfo info;
    info.amount = blastDamage * std::clamp(1 - s.distance / std::max(blastRadius, 1e-3f), 0.0f, 1.0f);
    info.point = s.point;
    Vec3 away = engine::Normalize(s.point - center);
    info.direction = engine::Length(away) > 0 ? away : Vec3::Up();
    info.attacker = thrower.Get();
    info.fromPlayer = fromPlayer;
    info.explosion = true;
    const bool wasDead = s.receiver->IsDead();
    s.receiver->ApplyDamage(info);
    // The thrower's side hears of a blast's hits as of a gun's, so the HUD marks a grenade kill too.
    if (WeaponSet* owner = set.Get(); owner && owner->onHit && !wasDead) owner->onHit(info, s.receiver->IsDead());
  }
  BlastEffect::Spawn(engine(), center, blastRadius, blastSound);
  if (WeaponSet* owner = set.Get())
    if (owner->onShot) owner->onShot(center);
  engine().Destroy(gameObject());
}

}  // namespace fps
