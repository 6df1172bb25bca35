#include "scenes/HuntTemplates.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Engine.h"
#include "game/core/DamageManager.h"
#include "packages/creature/Animal.h"
#include "packages/creature/AnimalAI.h"
#include "packages/creature/AnimalHitZone.h"
#include "packages/creature/AnimalLook.h"
#include "packages/creature/Animator.h"
#include "packages/creature/LieDown.h"
#include "packages/fps/Npc.h"
#include "packages/fps/NpcBody.h"
#include "packages/fps/NpcBodyPart.h"
#include "packages/minimap/MapEntity.h"

namespace scenes {

using engine::GameObject;
using engine::Vec3;

namespace {

/// The low-poly body of a species from its look data. Proportions the data leaves out (neck angle, leg and tail
/// thickness, ear shape, muzzle) follow from the sizes it gives, so each species keeps a silhouette of its own:
/// a heavy-legged bear with round ears, a lean wolf with a long bushy tail, a hare with tall ears.
creature::AnimalLook ToAnimalLook(const SpeciesInfo& species) {
  const Look& look = species.look;
  creature::AnimalLook out;
  out.bodyColor = out.headColor = look.bodyColor;
  out.legColor = {look.bodyColor.r * 0.8f, look.bodyColor.g * 0.8f, look.bodyColor.b * 0.8f, 1};
  out.bodyWidth = look.bodySize.x;
  out.bodyHeight = look.bodySize.y;
  out.bodyLength = look.bodySize.z;
  out.legLength = look.legLength;
  out.legThickness = std::max(look.bodySize.x * 0.24f, 0.04f);
  out.headSize = look.headSize;
  out.neckLength = look.neckLength;
  // A long neck holds the head high (deer, moose); a short one carries it low and forward (boar, bear).
  const float neckRatio = look.bodySize.y > 0 ? look.neckLength / look.bodySize.y : 0.5f;
  out.neckTilt = std::clamp(75 - 70 * neckRatio, 30.0f, 75.0f);
  out.antlers = look.antlers || look.horns;
  // Antlers grow with the head: a moose carries a far wider rack than a deer.
  out.antlerSize = look.horns ? 0.25f : look.headSize * 2.0f;
  out.tusks = look.tusks;
  out.ears = true;
  out.earSize = look.longEars ? look.headSize * 1.9f : look.headSize * 0.4f;
  // Heavy-bodied hunters have small round ears; lighter ones pointed ones.
  out.roundEars = species.hostile && look.bodySize.x >= 0.7f;
  // Hunters and the boar have a muzzle; the grazers' long heads stand in for one.
  if (species.hostile) out.snoutLength = look.headSize * 0.5f;
  if (look.tusks) out.snoutColor = {0.45f, 0.32f, 0.30f, 1};
  out.tail = look.tailLength > 0;
  out.tailLength = look.tailLength;
  // A long tail is a bushy one that hangs low (the wolf's); a short one is a tuft held up.
  out.tailThickness = std::max(look.tailLength * 0.35f, out.legThickness * 0.6f);
  out.tailDroop = look.tailLength > 0.25f ? 40.0f : 10.0f;
  // Hunters walk on paws, the rest on hooves; the heaviest hunter carries a hump over its shoulders, and the
  // heaviest grazer broad flat antlers.
  out.hooves = !species.hostile || look.tusks;
  out.hump = out.roundEars;
  out.palmate = out.antlers && look.bodySize.x >= 0.6f;
  return out;
}

minimap::MapIconData Icon(const std::string& name, engine::Color color, minimap::MapIconShape shape) {
  minimap::MapIconData icon;
  icon.name = name;
  icon.color = color;
  icon.shape = shape;
  return icon;
}

/// Dead-body variants fall onto one side or the other; their "Pose" child has no namesake in the animal, so
/// the pose copy leaves its fall alone while the parts below it are kept as built.
engine::PrefabRef DeadBodyTemplate(const SpeciesInfo& species, int variant) {
  creature::AnimalLook look = ToAnimalLook(species);
  float side = variant % 2 ? -90.0f : 90.0f;
  return std::make_shared<engine::Prefab>(
      species.id + "DeadBody" + std::to_string(variant),
      [look, side, name = species.id](engine::Scene& scene, GameObject* parent) -> GameObject& {
        GameObject& root = scene.CreateObject(name + "DeadBody", parent);
        GameObject& pose = scene.CreateObject("Pose", &root);
        creature::BuildAnimalBody(pose, look);
        // It takes over from a standing animal, so it falls onto its side rather than appearing there.
        auto& fall = pose.AddComponent<creature::LieDown>();
        fall.rollDegrees = side;
        fall.lift = look.bodyWidth * 0.5f;
        // Nothing to hit on a carcass.
        for (auto* collider : [&] {
               std::vector<engine::Collider*> found;
               pose.GetComponentsInChildren(found, true);
               return found;
             }())
          collider->SetEnabled(false);
        // Carcasses clear away after a while so a long hunt does not fill the map.
        scene.engine().Destroy(root, 30);
        return root;
      });
}

void MarkHitZones(GameObject& root) {
  if (GameObject* head = root.FindChild("Head")) head->AddComponent<game::Hit_Head>();
  if (GameObject* body = root.FindChild("Body")) body->AddComponent<game::Hit_Body>();
}

}  // namespace

engine::PrefabRef AnimalTemplate(std::shared_ptr<const Content> content, int speciesNumber) {
  const SpeciesInfo& species = content->species.at(static_cast<std::size_t>(speciesNumber));
  std::vector<engine::PrefabRef> deadBodies;
  for (int i = 0; i < species.deadBodies; ++i) deadBodies.push_back(DeadBodyTemplate(species, i));

  return std::make_shared<engine::Prefab>(
      species.id, [content, speciesNumber, deadBodies](engine::Scene& scene, GameObject* parent) -> GameObject& {
        const SpeciesInfo& info = content->species[static_cast<std::size_t>(speciesNumber)];
        GameObject& root = scene.CreateObject(info.id, parent);
        root.SetTag(info.IsNpc() ? "Enemy" : "Animal");
        const creature::AnimalLook look = ToAnimalLook(info);
        creature::BuildAnimalBody(root, look);
        MarkHitZones(root);
        auto& damage = root.AddComponent<game::DamageManager>();
        damage.enemyNumber = info.number;
        damage.deadbody = deadBodies;
        root.AddComponent<minimap::MapEntity>().icon =
            Icon(info.id, info.hostile ? engine::Color{0.9f, 0.5f, 0.1f, 1} : engine::Color{0.85f, 0.85f, 0.8f, 1},
                 minimap::MapIconShape::Dot);
        if (info.IsNpc()) {
          // A hostile NPC animal: factions, hit zones with a head-shot sound.
          auto& npc = root.AddComponent<fps::Npc>();
          npc.faction = info.faction;
          npc.hitPoints = npc.maxHitPoints = info.health;
          npc.enemyIndex = info.number;
          npc.attackDamage = info.attackDamage;
          npc.attackRange = info.attackRange;
          npc.attackInterval = info.attackInterval;
          npc.moveSpeed = info.runSpeed;
          npc.senseRange = info.senseRadius;
          npc.followPlayer = true;
          npc.frontReach = creature::FrontReach(look);
          npc.crowdRadius = creature::GroundRadius(look);
          if (GameObject* head = root.FindChild("Head")) {
            auto& part = head->AddComponent<fps::NpcBodyPart>();
            part.damageMultiplier = info.headMultiplier;
            part.headShotSound = "HeadShot";
            part.playHeadShotSound = false;  // the game's sounds manager plays it, behind the effects switch
            part.slowMotionChance = 0.25f;
          }
          if (GameObject* body = root.FindChild("Body")) body->AddComponent<fps::NpcBodyPart>();
          root.AddComponent<creature::Animator>();
        } else {
          auto& animal = root.AddComponent<creature::Animal>();
          animal.species = info.number;
          animal.health = animal.maxHealth = info.health;
          animal.hostile = info.hostile;
          auto& ai = root.AddComponent<creature::AnimalAI>();
          ai.walkSpeed = info.walkSpeed;
          ai.runSpeed = info.runSpeed;
          ai.senseRadius = info.senseRadius;
          ai.frontReach = creature::FrontReach(look);
          ai.crowdRadius = creature::GroundRadius(look);
          if (info.attackDamage > 0) {
            ai.attackDamage = info.attackDamage;
            ai.attackRange = info.attackRange;
            ai.attackInterval = info.attackInterval;
          }
          // The head is a zone of its own: more damage there, and a killing shot counts as a head shot.
          if (GameObject* head = root.FindChild("Head")) {
            auto& zone = head->AddComponent<creature::AnimalHitZone>();
            zone.damageMultiplier = info.headMultiplier;
            zone.head = true;
          }
          root.AddComponent<creature::Animator>();
        }
        return root;
      });
}

std::vector<engine::PrefabRef> AnimalTemplates(const std::shared_ptr<const Content>& content) {
  std::vector<engine::PrefabRef> templates;
  for (std::size_t i = 0; i < content->species.size(); ++i)
    templates.push_back(AnimalTemplate(content, static_cast<int>(i)));
  return templates;
}

engine::PrefabRef FriendTemplate(std::shared_ptr<const Content> content) {
  return std::make_shared<engine::Prefab>("Friend", [content](engine::Scene& scene, GameObject* parent) -> GameObject& {
    const FriendInfo& info = content->teamMatch.friends;
    GameObject& root = scene.CreateObject("Friend", parent);
    root.SetTag("Friend");
    fps::NpcBody body;
    body.color = info.look.bodyColor;
    fps::BuildNpcBody(root, body);
    auto& npc = root.AddComponent<fps::Npc>();
    npc.faction = 1;
    npc.hitPoints = npc.maxHitPoints = info.health;
    npc.attackDamage = info.damage;
    npc.attackRange = info.attackRange;
    npc.attackInterval = info.fireInterval;
    npc.moveSpeed = 3.5f;
    npc.crowdRadius = 0.4f;
    root.AddComponent<minimap::MapEntity>().icon =
        Icon("friend", {0.25f, 0.55f, 0.95f, 1}, minimap::MapIconShape::Arrow);
    return root;
  });
}

}  // namespace scenes
