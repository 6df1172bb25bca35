#pragma once
// A ready-made NPC body for templates and tests: a capsule body, a head hit zone and simple meshes.
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"

namespace fps {

/// The measures of a body built by BuildNpcBody; the pivot is at the feet.
struct NpcBody {
  float height = 1.8f;
  float radius = 0.35f;
  float headRadius = 0.15f;
  float headMultiplier = 2.5f;
  std::string headShotSound = "HeadShot";
  float slowMotionChance = 0.0f;
  engine::Color color{0.55f, 0.45f, 0.35f, 1};
};

/// Adds to an NPC's root object a body capsule collider with its mesh, and a "Head" child with a sphere collider,
/// a head NpcBodyPart and a mesh. Returns the head object. Call inside engine.Construct when the root's fields
/// are still being set.
engine::GameObject& BuildNpcBody(engine::GameObject& npcRoot, const NpcBody& body = {});

}  // namespace fps
