#pragma once
// The scene's roll of live NPCs: who is still fighting, who is hostile to whom, and the game's death hooks.
#include <functional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace fps {

class Npc;
class NpcBodyPart;

/// One per scene. NPCs join when they start and leave when they die or go.
class NpcRegistry : public engine::Component {
  HG_COMPONENT(NpcRegistry)

  /// The player's inner object (the one with FPSPlayer): what animals that follow the player chase.
  engine::Ref<engine::GameObject> player;

  /// Once per NPC death, after it left the live list.
  std::function<void(Npc&)> onNpcDied;
  /// A killing head shot by the player, after the death was reported.
  std::function<void(NpcBodyPart&)> onHeadShot;

  void Join(Npc& npc);
  void Leave(const Npc& npc);
  /// The NPCs alive now, on active objects, in joining order.
  std::vector<Npc*> LiveNpcs() const;
  /// The nearest live NPC of a faction hostile to this one's; null when none.
  Npc* NearestHostile(const Npc& npc) const;
  /// Faction 1 (the player's friends) fights 2 and 3 (animals); 2 and 3 are allies. Others fight no one.
  static bool Hostile(int factionA, int factionB);

 private:
  std::vector<engine::Ref<Npc>> live_;
};

}  // namespace fps
