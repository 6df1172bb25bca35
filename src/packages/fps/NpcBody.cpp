/*
 * Fits a capsule torso onto an existing NPC root and hangs a separate spherical head object below
 * it, each with a collider and a mesh of matching size. Heights are measured up from the root's
 * origin, so the head normally sits right on top of the torso. Only the head gets a damage part,
 * tied to the Npc on the root.
 */
#include "packages/fps/NpcBody.h"

#include <algorithm>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "packages/fps/Npc.h"
#include "packages/fps/NpcBodyPart.h"

namespace fps {

engine::GameObject& BuildNpcBody(engine::GameObject& npcRoot, const NpcBody& body) {
  // The body ends below the head so a shot at the head meets the head's collider first.
  const float bodyHeight = std::max(body.height - 2 * body.headRadius, 2 * body.radius);
  auto& capsule = npcRoot.AddComponent<engine::CapsuleCollider>();
  capsule.radius = body.radius;
  capsule.height = bodyHeight;
  // With the default measures the capsule is 1.8 - 0.3 = 1.5 high and spans 0 to 1.5; the head,
  // centred at 1.65, takes 1.5 to 1.8.
  capsule.center = {0, bodyHeight / 2, 0};
  auto& torso = npcRoot.AddComponent<engine::MeshRenderer>();
  torso.mesh = engine::MeshKind::Capsule;
  torso.size = {2 * body.radius, bodyHeight, 2 * body.radius};
  torso.offset = capsule.center;
  torso.color = body.color;

  engine::GameObject& head = npcRoot.scene().CreateObject("Head", &npcRoot);
  head.transform().SetLocalPosition({0, body.height - body.headRadius, 0});
  auto& sphere = head.AddComponent<engine::SphereCollider>();
  sphere.radius = body.headRadius;
  auto& part = head.AddComponent<NpcBodyPart>();
  part.owner = npcRoot.GetComponent<Npc>();
  part.damageMultiplier = body.headMultiplier;
  part.headShotSound = body.headShotSound;
  part.slowMotionChance = body.slowMotionChance;
  auto& face = head.AddComponent<engine::MeshRenderer>();
  face.mesh = engine::MeshKind::Sphere;
  face.size = engine::Vec3::One() * (2 * body.headRadius);
  face.color = body.color;
  return head;
}

}  // namespace fps
