#pragma once
// The map of the gameplay scene built from the content: terrain, trees and rocks, water, the level-fail
// volumes at the edges, the edge-climb pairs, the per-level content groups and the weapon pick-ups.
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "scenes/content/Content.h"

namespace scenes {

/// What the map hands back to the scene builder.
struct HuntWorld {
  engine::GameObject* terrain = nullptr;
  /// One inactive group per career level (by level index), switched on by the career controller.
  std::vector<engine::Ref<engine::GameObject>> levelContent;
};

HuntWorld BuildHuntWorld(engine::Scene& scene, const Content& content);

/// The hunting ground alone, as a view: terrain, water, trees and rocks (no volumes, levels or pick-ups).
/// Returns the terrain's object.
engine::GameObject& BuildScenery(engine::Scene& scene, const MapInfo& map);

/// A content point on the ground: x and z as given, y above the terrain there.
engine::Vec3 OnGround(engine::Engine& engine, engine::Vec3 point);

}  // namespace scenes
