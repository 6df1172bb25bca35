/*
 * Plays a sound by calling an operation by name on the component `player` refers to, and does
 * nothing when that reference is empty. Hit sounds build on this through a handler hung on the
 * weapon set.
 */
#include "game/core/NamedSounds.h"

#include "engine/scene/Component.h"
#include "engine/scene/Engine.h"
#include "engine/ui/UiBinding.h"
#include "game/core/GameManager.h"
#include "packages/fps/Npc.h"
#include "packages/fps/WeaponSet.h"

namespace game {

namespace {

void Call(const engine::Ref<engine::Component>& player, const char* operation, const std::string& name) {
  if (engine::Component* target = player.Get())
    engine::UiBinding{player, operation, name}.Call(target->engine(), "named sound");
}

}  // namespace

void NamedSounds::Sound(const std::string& name) const { Call(player, "Sound", name); }
void NamedSounds::SoundNew(const std::string& name) const { Call(player, "SoundNew", name); }

void InstallHitSounds(GameManager& gm) {
  fps::WeaponSet* weapons = gm.weapons.Get();
  if (!weapons) return;
  // The handler already in place is kept and called first, so installing adds to it; installing
  // twice would sound each hit twice.
  auto previous = weapons->onHit;
  weapons->onHit = [previous, manager = engine::Ref<GameManager>(&gm)](const pkg::DamageInfo& hit, bool killed) {
    if (previous) previous(hit, killed);
    GameManager* self = manager.Get();
    if (!self || !hit.fromPlayer || !hit.struck) return;
    const fps::Npc* npc = hit.struck->GetComponentInParent<fps::Npc>();
    // With no NPC at or above the struck object, `npc` is null and the other-colour sound plays.
    self->namedSounds.Sound(npc && npc->faction == 1 ? "HitSameColorSound" : "HitOtherColorSound");
  };
}

}  // namespace game
