#pragma once
// The kill hooks: what the game does when the packages report a player hit, an animal's or an NPC's
// death and a head shot. Each routes to the live mode's controller, which pays the kill and counts it as
// its mode does. Installed by the match controller when the scene is created.
namespace creature {
class Animal;
}
namespace engine {
class GameObject;
}
namespace fps {
class Npc;
class NpcBodyPart;
}  // namespace fps

namespace game {

class GameManager;

/// Connects the hooks of the scene's player, creature world and NPC registry to the routes below.
void InstallKillHooks(GameManager& gm);

void AnimalKilled(creature::Animal& animal);
void NpcKilled(fps::Npc& npc);
void HeadShot(fps::NpcBodyPart& part);
/// A passive animal's (or a boar's) head shot: paid and counted as an NPC's is.
void AnimalHeadShot(creature::Animal& animal, engine::GameObject& zone);

}  // namespace game
