#include "game/core/KillHooks.h"

#include "engine/scene/Engine.h"
#include "game/core/DamageManager.h"
#include "game/core/GameManager.h"
#include "game/core/MatchMode.h"
#include "packages/creature/Animal.h"
#include "packages/creature/CreatureWorld.h"
#include "packages/fps/FPSPlayer.h"
#include "packages/fps/Npc.h"
#include "packages/fps/NpcBodyPart.h"
#include "packages/fps/NpcRegistry.h"
#include "packages/fps/WeaponSet.h"
#include "packages/minimap/MapEntity.h"

namespace game {

namespace {

void RemoveMapIcon(engine::GameObject& object) {
  if (auto* entity = object.GetComponent<minimap::MapEntity>()) entity->RemoveIcon(false);
}

}  // namespace

void InstallKillHooks(GameManager& gm) {
  engine::Engine& engine = gm.engine();
  if (auto* fpsPlayer = gm.playerInner ? gm.playerInner->GetComponent<fps::FPSPlayer>() : nullptr)
    fpsPlayer->onHit = [&gm, fpsPlayer](float hitPoints) {
      // Behind a result panel the hunt is over: a late bite or blast takes nothing off.
      if (gm.ResultDecided()) {
        fpsPlayer->hitPoints = gm.rawValue;
        return;
      }
      gm.UpdatePlayersHealth(hitPoints);
    };
  if (auto* world = engine.FindObjectOfType<creature::CreatureWorld>(true)) {
    world->onAnimalDied = [](creature::Animal& animal) { AnimalKilled(animal); };
    world->onHeadShot = [](creature::Animal& animal, engine::GameObject& zone) { AnimalHeadShot(animal, zone); };
    if (auto* weapons = gm.weapons.Get()) {
      // Gunshots and blasts scare the animals.
      engine::Ref<creature::CreatureWorld> worldRef = world;
      weapons->onShot = [worldRef, &gm](engine::Vec3 at) {
        if (auto* w = worldRef.Get()) w->Gunshot(at, gm.shotLoudness);
      };
    }
  }
  if (auto* registry = gm.registry.Get()) {
    registry->onNpcDied = [](fps::Npc& npc) { NpcKilled(npc); };
    registry->onHeadShot = [](fps::NpcBodyPart& part) { HeadShot(part); };
  }
  InstallHitSounds(gm);
}

void AnimalKilled(creature::Animal& animal) {
  auto* gm = GameManager::instance.Get();
  if (!gm) return;
  engine::GameObject& object = animal.gameObject();
  engine::Vec3 where = object.transform().position();
  auto* damage = object.GetComponent<DamageManager>();
  // Once a result holds, kills neither count nor pay.
  if (MatchMode* live = gm->ResultDecided() ? nullptr : gm->LiveMode()) live->AnimalKilled(*gm, where, damage ? damage->enemyNumber : animal.species);
  RemoveMapIcon(object);
  // The dead-body variant takes over on the animal's next frame; the animal goes for good in 5 s.
  if (damage) damage->hp = 0;
  object.engine().Destroy(object, 5);
}

void NpcKilled(fps::Npc& npc) {
  engine::GameObject& object = npc.gameObject();
  object.engine().log().Info(object.name() + " Enemy Is Dead");
  auto* gm = GameManager::instance.Get();
  if (!gm) return;
  engine::Vec3 where = object.transform().position();
  if (MatchMode* live = gm->ResultDecided() ? nullptr : gm->LiveMode()) live->NpcKilled(*gm, where, npc.enemyIndex, npc.faction);
  RemoveMapIcon(object);
}

namespace {

/// A head shot of any body: its ring, and while the match is open the "+200" at the hit and the count.
void ScoreHeadShot(engine::Vec3 where) {
  auto* gm = GameManager::instance.Get();
  if (gm) gm->namedSounds.SoundNew("HeadShot");  // the shot's own ring, also for the one that ends the match
  if (!gm || gm->ResultDecided()) return;
  gm->ScoreFloat(where, "+200", 200);
  if (MatchMode* live = gm->LiveMode()) live->HeadShot();
}

}  // namespace

void HeadShot(fps::NpcBodyPart& part) { ScoreHeadShot(part.transform().position()); }

void AnimalHeadShot(creature::Animal&, engine::GameObject& zone) { ScoreHeadShot(zone.transform().position()); }

}  // namespace game
